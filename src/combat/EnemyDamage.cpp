// Damage intake and kills: the one road every point of damage takes.

#include "combat/Enemy.h"
#include "combat/EnemyManager.h"
#include "combat/UtilityMethods.h"
#include "combat/GoldDrop.h"
#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Visual.h"
#include "platform/text/NumberText.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// No hero, or a hero without a sub class, gives 0, which shieldedAgainst never blocks, so damage
// without an owner passes through shields.
int heroType(const Tower* hero) { return hero && hero->subClass ? hero->subClass->towerType : 0; }

bool placed(const Tower* hero) { return hero && hero->onPlaceNum >= 1; }

// One passive: the hero it belongs to, the reach around the target, and the fraction of the hit
// passed on. For hero 121 a hit of 100 deals 25 to each other enemy within 2.
struct PassiveSplash {
    int towerID;
    float radius;
    double share;
};
// Melee heroes whose every first impact also hits the enemies around the target.
constexpr PassiveSplash kPassiveSplash[] = {
    {121, 2.0f, 0.25}, {132, 2.25f, 0.33f}, {142, 2.5f, 0.4f}, {171, 2.75f, 0.5}, {181, 2.75f, 0.75},
};

// Takes the sound as a member pointer, so that callers need no check of their own: without a
// SoundManager the call does nothing.
void sound(void (SoundManager::*play)()) {
    if (SoundManager::Instance) (SoundManager::Instance->*play)();
}

}  // namespace

std::vector<Enemy*> Enemy::enemiesAround(float radius) const {
    // Area effects walk the live list from its end, so that a kill (which removes its enemy)
    // never disturbs the walk; the callers check again that each enemy still lives.
    const auto& list = EnemyManager::Instance->listCurrEnemies;
    const Vec3 center = transform().position();
    // The result is a copy taken before any damage lands, so a kill can shrink the live list while
    // a caller loops over it. An enemy killed meanwhile stays in the copy with zero health, which
    // is why callers test currHp again.
    std::vector<Enemy*> reached;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Enemy* e = *it;
        if (e->currHp > 0 && e->isInGameArea && Vec3::distance(e->transform().position(), center) <= radius)
            reached.push_back(e);
    }
    return reached;
}

// Passes _initAttack as false, so a splash can't set off the passive splash again and bounce
// between neighbours. It isn't marked as a skill either, so spell immunity doesn't stop it.
void Enemy::dealSplashDmg(float _radius, double _dmg, Tower* _fromTower) {
    const int type = heroType(_fromTower);
    for (Enemy* e : enemiesAround(_radius))
        if (e != this && e->currHp > 0 && !e->shieldedAgainst(type)) e->takeDamage(_dmg, false, _fromTower, false, false);
}

// Marks each hit as a skill hit, so spell-immune enemies shrug it off and kills count toward the
// skill mission.
void Enemy::dealSkillSplashDmg(float _radius, double _dmg, Tower* _fromTower) {
    const int type = heroType(_fromTower);
    for (Enemy* e : enemiesAround(_radius))
        if (e->currHp > 0 && !e->shieldedAgainst(type)) e->takeDamage(_dmg, false, _fromTower, false, true);
}

void Enemy::spawnSkillParticles(const std::vector<GameObject*>& _thisPool) {
    if (GameObject* p = UIManager::getPoolObject(_thisPool)) {
        // Placed before it is switched on, so that it doesn't appear where the pooled object was
        // last used.
        p->transform.setPosition(transform().position() + Vec3{0, 1, 0});
        p->setActive(true);
    }
}

// Hit particles and floating texts are for the eye alone; without a screen they are not shown
// (nor do their animations draw from the random stream).
void Enemy::showDamageText(const std::string& text, int fontSize, const Color& color) {
    UIManager* ui = UIManager::Instance;
    if (!ui || !uiFollower || !UtilityMethods::screenIsShown()) return;
    GameObject* t = UIManager::getPoolObject(ui->dmgTextPool);
    if (!t) return;
    t->setParent(&uiFollower->gameObject(), false);
    // Zeroed after the change of parent, because a reused text still carries the offset of its
    // last use.
    t->transform.localPosition = Vec3::zero();
    if (auto* v = t->getComponent<Visual>()) {
        v->label = text;
        v->labelSize = static_cast<float>(fontSize);
        v->labelColor = color;
    }
    t->setActive(true);
}

// Works in a fixed order: evasion, immunity, sound and stun, health, splash, visuals, armour, then
// death. Shields are not tested here; the splash methods test them before they call.
void Enemy::takeDamage(double _dmg, bool _isCrit, Tower* _fromTower, bool _initAttack, bool _fromSkill) {
    // A dead enemy takes nothing more, so overlapping hits can't run the kill and pay its reward
    // twice.
    if (currHp <= 0) return;
    GameManager& g = *GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    const int type = heroType(_fromTower);

    if (skillNum == 2) {
        int chance = (g.onWaveNum > 2500 && !isBountyBoss) ? 33 : 20;
        // The upper bound is exclusive, so the roll is 0 to 99 and a chance of 33 means 33 in 100.
        // An evaded hit returns before the armour step and so wears off no armour.
        if (Random::range(0, 100) < chance) {
            showDamageText("evaded", 18, UIManager::colorPuke);
            return;
        }
    }
    if (skillNum == 4 && _fromSkill) {
        showSpellImmuneText(this);
        return;
    }

    // A crit that lands on armour is not counted and sounds like a plain hit.
    if (_isCrit && armorHp < 1) {
        sound(&SoundManager::playCrit);
        g.statCritHits += 1;
        g.checkMissionCompletion();
    } else {
        sound(&SoundManager::playHit);
    }

    const TowerManager* tm = TowerManager::Instance;
    // The conditions before the roll keep the random stream untouched unless a mage hits while
    // exoticMage is placed. The stun doesn't depend on armour: a hit that armour absorbs can still
    // cause it.
    if (type == 3 && tm && placed(tm->exoticMage) && Random::range(0, 100) < g.exotic3Tree6) {
        applyStun(1.0f);
        sound(&SoundManager::playSeeingStars);
    }

    double dmg = _dmg;
    // The scaled value is also what the passive splash shares out and what the floating text
    // shows.
    if (isBossKind()) dmg *= singleFactor(1.0f, 0.05f, g.generalTree4);

    // Armour counts hits, not damage: with armorHp at 3, three hits of any size cost no health and
    // the fourth is the first to hurt.
    if (armorHp == 0) currHp -= dmg;
    // The mirrored health may drop below zero here. For the epic boss dropReward sets it anew, and
    // a bounty boss that heals writes its restored value below.
    if (isEpicBoss) g.epicBossHp = currHp;
    if (isBountyBoss) g.bountyCurrHp = currHp;

    // Type 1 implies a hero with a sub class, so the pointer is good here. The splash goes out
    // even when armour absorbed the hit. It also runs before this enemy's own death, so neighbours
    // it kills leave the list while this enemy is still on it, and the wave can't complete until
    // die runs for this one.
    if (_initAttack && type == 1)
        for (const auto& splash : kPassiveSplash)
            if (splash.towerID == _fromTower->subClass->towerID) {
                dealSplashDmg(splash.radius, splash.share * dmg, _fromTower);
                break;
            }

    if (ui && UtilityMethods::screenIsShown()) {
        const std::vector<GameObject*>* pool = &ui->bloodPool;
        // Anything that is neither melee nor ranged, a crit without a hero included, uses the mage
        // particles.
        if (_isCrit) pool = type == 1 ? &ui->meleeCritPool : type == 2 ? &ui->rangeCritPool : &ui->mageCritPool;
        if (GameObject* p = UIManager::getPoolObject(*pool)) {
            p->transform.setPosition(transform().position() + Vec3{0, 0.5f, 0});
            p->setActive(true);
        }
        if (armorHp > 0) {
            showDamageText("-armor", 18, UIManager::colorPuke);
        } else {
            std::string text = "-" + UIManager::convertNumberFormat(formatNumber(dmg, NumberForm::Whole));
            if (_isCrit)
                showDamageText(text, 28, UIManager::colorYellow);
            else if (_fromSkill)
                showDamageText(text, 24, UIManager::colorCyan);
            else
                showDamageText(text, 20, UIManager::colorWhite);
        }
    }
    // Lowered only after the visuals, which still need to know that this hit met armour.
    if (armorHp > 0) armorHp -= 1;

    if (currHp > 0) return;
    wakeOverlay();
    // Overkill is cut to exactly zero, so that a heal or the death starts from a clean value.
    currHp = 0;

    if (skillNum == 1) {
        bool healed = false;
        if (isBountyBoss) {
            // This flag lives in GameManager, not in the enemy, so it outlasts this object:
            // another Enemy spawned for the bounty doesn't heal while the flag is set.
            if (!g.bountyBoss1Healed) {
                currHp = roundHalfEven(maxHp * 0.5);
                g.bountyBoss1Healed = true;
                g.bountyCurrHp = currHp;
                healed = true;
            }
        } else if (!skillHasHealedYet) {
            // Healers come from wave 601 on; one met below that (after the wave counter went back)
            // heals like the middle waves rather than standing at zero health for ever.
            currHp = g.onWaveNum > 2500 ? maxHp : roundHalfEven(maxHp * 0.5);
            skillHasHealedYet = true;
            healed = true;
        }
        if (healed) {
            if (ui)
                if (GameObject* puff = UIManager::getPoolObject(ui->enemySkillHealPool)) {
                    puff->transform.setPosition(transform().position() + Vec3{0, 0.5f, 0});
                    puff->setActive(true);
                }
            // Leaves before die, so a healed enemy stays on the live list and pays nothing yet.
            return;
        }
    }
    die(_fromTower, _fromSkill);
}

// Takes the enemy off the live list first, so that the empty check at the end sees the field
// without it. The reward comes before the mission check, which then sees the raised counters.
void Enemy::die(Tower* fromTower, bool fromSkill) {
    GameManager& g = *GameManager::Instance;
    if (animator) animator->play("Die");
    sound(&SoundManager::playDeath);
    if (fromTower) fromTower->statKills += 1;
    if (TowerManager* tm = TowerManager::Instance; tm && tm->focusEnemy == this) tm->initEnemyFocusArrow();
    EnemyManager& manager = *EnemyManager::Instance;
    manager.removeFromPlay(this);

    dropReward(fromTower, fromSkill);
    g.checkMissionCompletion();

    const UIManager* ui = UIManager::Instance;
    bool challenge = ui && (ui->isLoadingChallengeMap || ui->isPlayingChallengeMap);
    GameObject* body = gameObject;
    // The body stays for two more seconds, leaving time for the death animation, though the enemy
    // is already out of play.
    scene().destroy(body, 2.0f);
    // Horde orcs share the live list with the wave, so the wave completes only when they are gone
    // too. Kills on a challenge map never complete a wave.
    if (!challenge && manager.listCurrEnemies.empty()) g.completedWave();
}

// The kinds are tested in turn and the first match alone pays out, so a mini-boss never also
// counts as an ordinary kill.
void Enemy::dropReward(Tower* fromTower, bool fromSkill) {
    GameManager& g = *GameManager::Instance;
    EnemyManager& manager = *EnemyManager::Instance;
    UIManager* ui = UIManager::Instance;
    const int type = heroType(fromTower);
    const Vec3 here = transform().position();

    auto showChest = [&](GameObject* chest, void (*mark)(GoldDrop&)) {
        if (!chest) return;
        auto* drop = chest->getComponent<GoldDrop>();
        if (!drop) return;
        drop->fromTowerType = type;
        // Chests are reused from kill to kill, so the old kind is wiped before mark sets the new
        // one. All fields are filled in before the chest is switched on.
        drop->isMiniBoss = drop->isBoss = drop->isChestMimic = drop->isEpicBoss = drop->isOrcHorde = false;
        mark(*drop);
        drop->goldLustMark = goldLustMark;
        drop->shieldType = shieldType;
        chest->transform.setPosition(here);
        chest->setActive(true);
    };

    if (isMiniBoss) {
        if (ui) showChest(ui->chestDropSmall, [](GoldDrop& d) { d.isMiniBoss = true; });
        g.statMiniBossesKilled += 1;
        g.advanceMission(4, 2);
    } else if (isBoss) {
        if (ui) showChest(ui->chestDropBig, [](GoldDrop& d) { d.isBoss = true; });
        g.statBossesKilled += 1;
        g.advanceMission(7, 2);
    } else if (isChestMimic) {
        if (ui) showChest(ui->chestDropMedium, [](GoldDrop& d) { d.isChestMimic = true; });
        g.statChestsKilled += 1;
        g.advanceMission(1, 5);
    } else if (isEpicBoss) {
        if (ui) showChest(ui->chestDropHuge, [](GoldDrop& d) { d.isEpicBoss = true; });
        g.statEpicBossesKilled += 1;
        g.leadEpicBossKills += 1;
        // Computed after the kill counters rise but before epicBossNum moves on. That number then
        // runs from 0 to 5 and starts over.
        g.epicBossHp = g.calcEpicBossMaxHp();
        g.epicBossNum = g.epicBossNum >= 5 ? 0 : g.epicBossNum + 1;
        g.advanceMission(4, 6);
    } else if (isBountyBoss) {
        if (ui)
            for (GameObject* o : {ui->spDropPuff, ui->spDropGlow})
                if (o) {
                    o->transform.setPosition(here + Vec3{0, 0.5f, 0});
                    o->setActive(true);
                }
        g.resSps += 1 + g.generalTree7;
        g.getNewBounty();
        g.bountyIsSpawned = false;
    } else {
        // Challenge monsters leave no coins, and an ordinary kill still counts when the pool has
        // no coins to give.
        if (!isChallenge && ui)
            if (GameObject* coins = UIManager::getPoolObject(ui->goldDropPool))
                if (auto* drop = coins->getComponent<GoldDrop>()) {
                    drop->fromTowerType = type;
                    drop->isMiniBoss = drop->isBoss = drop->isChestMimic = drop->isEpicBoss = false;
                    drop->isOrcHorde = isOrcHorde;
                    drop->goldLustMark = goldLustMark;
                    drop->shieldType = shieldType;
                    coins->transform.setPosition(here + Vec3{0, 0.5f, 0});
                    coins->setActive(true);
                }
        g.statEnemiesKilled += 1;
        g.leadEnemiesKilled += 1;
        if (isOrcHorde) {
            // Frees a place under the cap that stepOrcHorde checks; without it the horde would dry
            // up after 25 orcs.
            manager.orcsInPlay -= 1;
            g.statOrcHordeKills += 1;
            g.leadOrcHordeKills += 1;
            g.advanceMission(1, 7);
        }
        if (isChallenge) {
            manager.challengeMapEnemyCount -= 1;
            manager.challengeKills += 1;
        }
        if (g.tournActive && g.tournOnType == 3) g.tournScore += 1;
        g.advanceMission(1, 1);
        // Hero types 1, 2 and 3 map to the second arguments 2, 3 and 4, so a mage kill advances
        // (1, 4).
        if (type >= 1 && type <= 3) g.advanceMission(1, type + 1);
        if (fromSkill) g.advanceMission(7, 1);
    }
}

}  // namespace hr
