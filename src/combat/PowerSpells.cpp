// The eight power spells' clocks as the skill bar and the screens read them: the active time and
// cooldown left, and their full lengths.

#include <array>

#include "core/GameManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

constexpr int kSpells = 8;
// Seconds of cooldown before the aura shortens them (Freeze's active time depends on its level).
constexpr std::array<float, kSpells> kBaseCooldowns{180, 240, 240, 240, 300, 180, 300, 360};
constexpr std::array<float, kSpells> kActiveTimes{2, 15, 2, 15, 0, 2, 15, 15};
constexpr int kFreeze = 5;

bool isSpell(int skillNum) {
    return skillNum >= 1 && skillNum <= kSpells;
}

}  // namespace

float GameManager::getCurrSkillActiveTime(int skillNum) const {
    const std::array<float, kSpells> active{skillActive1, skillActive2, skillActive3, skillActive4,
                                            skillActive5, skillActive6, skillActive7, skillActive8};
    return isSpell(skillNum) ? active[static_cast<size_t>(skillNum - 1)] : 0.0f;
}

float GameManager::getMaxSkillActiveTime(int skillNum) const {
    if (!isSpell(skillNum)) return 0.0f;
    if (skillNum == kFreeze) {
        float extra = 0.25f * static_cast<float>(resLvlSkill5 - 1);
        return 3.0f + (extra > 0.0f ? extra : 0.0f);
    }
    return kActiveTimes[static_cast<size_t>(skillNum - 1)];
}

float GameManager::getCurrSkillCooldownTime(int skillNum) const {
    const std::array<float, kSpells> cooldown{skillCooldown1, skillCooldown2, skillCooldown3, skillCooldown4,
                                              skillCooldown5, skillCooldown6, skillCooldown7, skillCooldown8};
    return isSpell(skillNum) ? cooldown[static_cast<size_t>(skillNum - 1)] : 0.0f;
}

float GameManager::getMaxSkillCooldownTime(int skillNum) const {
    if (!isSpell(skillNum)) return 0.0f;
    const float auraFactor = 1.0f - 0.02f * static_cast<float>(auraLvl9);
    return kBaseCooldowns[static_cast<size_t>(skillNum - 1)] * auraFactor;
}

// The skill icons come with the skill bar's screen.
void UIManager::updateSkillPanel() {}

}  // namespace hr
