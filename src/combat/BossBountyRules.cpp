// The parts of the epic-boss and bounty rules that the enemies themselves need.

#include <array>

#include "core/GameManager.h"
#include "platform/Random.h"

namespace hr {

namespace {
// Enemy::initialise copies skill into the boss's skillNum, where 5 makes Enemy::update run the
// teleport timer.
struct BountyBoss {
    const char* name;
    int skill;
    const char* skillText;
};
constexpr std::array<BountyBoss, 4> kBountyBosses{{
    {"Khargol", 1, "Skill: Heal Self"},
    {"Scourgemaw", 2, "Skill: Evade"},
    {"Zulrajas", 4, "Skill: Spell Immune"},
    {"Duklauk", 5, "Skill: Teleport"},
}};

// An index outside 0 to 3 falls back to the first entry, so -1 gives Khargol instead of reading
// past the table.
const BountyBoss& bountyBoss(int index) { return kBountyBosses[index >= 0 && index < 4 ? index : 0]; }
}  // namespace

double GameManager::calcEpicBossMaxHp() const { return baseHpAtHighestWave * 35.0; }

void GameManager::getNewBounty() {
    bountyEnemy = Random::range(0, 4);
    int k = Random::range(75, 126);
    // Current and maximum health start equal: with a base of 10 and k = 80 both become 800.
    bountyCurrHp = bountyMaxHp = baseHpAtHighestWave * k;
    bountyBoss1Healed = false;
}

std::string GameManager::getBountyName() const { return bountyBoss(bountyEnemy).name; }
int GameManager::getBountySkill() const { return bountyBoss(bountyEnemy).skill; }
std::string GameManager::getBountySkillText() const { return bountyBoss(bountyEnemy).skillText; }

}  // namespace hr
