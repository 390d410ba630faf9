// The hero damage formula: attack interval, range, damage per second, hits and critical hits,
// spell cooldowns. Factors of the form f(1 + c × level) are single precision, applied to double
// damage values, in the order the game has always applied them.

#include <algorithm>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Numeric.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The attack interval before upgrades, so a smaller number is a faster hero: VeryFast attacks four
// times as often as VerySlow (0.5 against 2.0). A value outside the enum gives 0, which
// getAttSpeed lifts to its floor.
float speedBase(EnumSpeed speed) {
    switch (speed) {
        case EnumSpeed::VerySlow: return 2.0f;
        case EnumSpeed::Slow: return 1.5f;
        case EnumSpeed::Average: return 1.0f;
        case EnumSpeed::Fast: return 0.75f;
        case EnumSpeed::VeryFast: return 0.5f;
    }
    return 0.0f;
}

float rangeBase(EnumRange range) {
    switch (range) {
        case EnumRange::VeryShort: return 4.5f;
        case EnumRange::Short: return 5.25f;
        case EnumRange::Average: return 6.0f;
        case EnumRange::Long: return 7.25f;
        case EnumRange::VeryLong: return 8.5f;
    }
    return 0.0f;
}

// Gates the permanent bonuses of the exotic heroes: they count only while the hero stands on a
// slot. Slots are numbered from 1, so an onPlaceNum below 1 means the hero is not on the map.
bool placed(const Tower* hero) { return hero && hero->onPlaceNum >= 1; }

// f(1 + c1·n1 + c2·n2 + ...), summed left to right in single precision.
float sumFactor(std::initializer_list<std::pair<float, int>> terms) {
    float f = 1.0f;
    for (auto [c, n] : terms) {
        float t = c * static_cast<float>(n);
        f = f + t;
    }
    return f;
}

// Damage per collection level of a hero's rarity (1 Common ... 8 God).
constexpr float kCollectionPerLevel[8] = {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f, 0.75f};

// Rarity is 1-based, so rarity 1 reads levels[0]. Outside 1 to 8 the level is 0, which adds no
// bonus.
int collectionLevel(const GameManager& g, int rarity) {
    const int levels[8] = {g.heroColl1, g.heroColl2, g.heroColl3, g.heroColl4,
                           g.heroColl5, g.heroColl6, g.heroColl7, g.heroColl8};
    return rarity >= 1 && rarity <= 8 ? levels[rarity - 1] : 0;
}

}  // namespace

// The reductions multiply instead of adding up. A Slow hero (1.5) with resLvlAttSpeed 4 gets 1.5 ×
// 0.8 = 1.2, and a type 1 hero with the melee exotic's bonus goes on to 1.08.
float Tower::getAttSpeed(bool bypassSkills) const {
    const GameManager& g = *GameManager::Instance;
    float interval = speedBase(subClass->enumSpeed);
    interval *= singleFactor(1.0f, -0.05f, g.resLvlAttSpeed);
    if (!bypassSkills && g.skillActive4 > 0) interval *= singleFactor(1.0f, -0.05f, g.resLvlSkill4);
    const TowerManager* tm = TowerManager::Instance;
    if (tm && placed(tm->exoticMelee) && g.exotic1Tree6 == 1 && subClass->towerType == 1) interval *= 0.9f;
    // Twenty levels at 0.05 would bring a factor down to zero, and getDps divides by this result,
    // so the floor keeps the interval positive.
    return std::max(interval, 0.1f);
}

// The bonuses add up inside one factor and do not compound: Average range with resLvlRange 2 and
// cardRange1 4 gives 6 × (1 + 0.2 + 0.02) = 7.32. The unnamed parameter has no effect on the
// result.
float Tower::getRange(bool) const {
    const GameManager& g = *GameManager::Instance;
    // Read every frame by every placed hero: the sum written out rather than through sumFactor's
    // list, in the same order.
    float factor = 1.0f + 0.1f * static_cast<float>(g.resLvlRange);
    factor += 0.005f * static_cast<float>(g.cardRange1);
    factor += 0.01f * static_cast<float>(g.cardRange2);
    factor += 0.015f * static_cast<float>(g.cardRange3);
    factor += 0.02f * static_cast<float>(g.cardRange4);
    factor += 0.025f * static_cast<float>(g.cardRange5);
    const TowerManager* tm = TowerManager::Instance;
    if (tm && placed(tm->exoticRange)) factor += 0.05f * static_cast<float>(g.exotic2Tree3);
    return rangeBase(subClass->enumRange) * factor;
}

// Carries baseDps through a chain of factors and rounds once, at the end, so small bonuses are not
// lost along the way. bypassSkills leaves out the temporary boosts; nextLevel and nextMilestone
// preview an upgrade without changing the hero.
double Tower::getDps(bool bypassSkills, bool nextLevel, bool nextMilestone) const {
    const GameManager& g = *GameManager::Instance;
    const TowerManager* tm = TowerManager::Instance;
    const int type = subClass->towerType;

    double d = baseDps;
    if (nextLevel) d += 8.0;
    d *= subClass->handicap;
    // Shortening the interval raises damage per second by the same ratio: 1.0 cut to 0.8 gives
    // 1.25. Without reductions the ratio is 1, so a hero's speed class alone does not change its
    // damage per second.
    d *= static_cast<float>(speedBase(subClass->enumSpeed) / getAttSpeed(bypassSkills));
    d *= milestonesBonus;
    if (nextMilestone) d *= 1.1f;
    // The check protects the direct table index below; collectionLevel has its own bounds check,
    // but kCollectionPerLevel does not.
    if (subClass->rarity >= 1 && subClass->rarity <= 8)
        d *= singleFactor(1.0f, kCollectionPerLevel[subClass->rarity - 1], collectionLevel(g, subClass->rarity));
    // Tier 1 is the neutral tier, with a factor of 1; tier 3 gives 1 + 0.25 × 2 = 1.5.
    d *= singleFactor(1.0f, 0.25f, tierLevel - 1);
    d *= singleFactor(1.0f, 0.1f, g.adMilestones);
    d *= singleFactor(1.0f, 0.1f, g.resLvlDamage);
    d *= singleFactor(1.0f, 0.1f, g.auraLvl1);
    // Types other than 1 and 2 take the mage values, both here and in the card choices below.
    int typeArtifact = type == 1 ? g.artLvl2 : (type == 2 ? g.artLvl3 : g.artLvl4);
    d *= sumFactor({{0.02f, g.artLvl1}, {0.06f, typeArtifact}});
    const int t1 = type == 1 ? g.cardMeleeDmg1 : (type == 2 ? g.cardRangeDmg1 : g.cardMageDmg1);
    const int t2 = type == 1 ? g.cardMeleeDmg2 : (type == 2 ? g.cardRangeDmg2 : g.cardMageDmg2);
    const int t3 = type == 1 ? g.cardMeleeDmg3 : (type == 2 ? g.cardRangeDmg3 : g.cardMageDmg3);
    const int t4 = type == 1 ? g.cardMeleeDmg4 : (type == 2 ? g.cardRangeDmg4 : g.cardMageDmg4);
    const int t5 = type == 1 ? g.cardMeleeDmg5 : (type == 2 ? g.cardRangeDmg5 : g.cardMageDmg5);
    // General and type cards share one sum: cardAllDmg1 at 2 and t1 at 1 give 1 + 0.04 + 0.04 =
    // 1.08. Reordering the terms can change the last bits of the single precision result.
    d *= sumFactor({{0.02f, g.cardAllDmg1},
                    {0.04f, g.cardAllDmg2},
                    {0.06f, g.cardAllDmg3},
                    {0.08f, g.cardAllDmg4},
                    {0.10f, g.cardAllDmg5},
                    {0.04f, t1},
                    {0.08f, t2},
                    {0.12f, t3},
                    {0.16f, t4},
                    {0.20f, t5}});
    if (!bypassSkills) {
        if (g.skillActive2 > 0) d *= singleFactor(1.0f, 0.25f, g.resLvlSkill2);
        if (UIManager::Instance && UIManager::Instance->videoAdDmgBoostTimer > 0) d *= 2.0;
        if (tm && tm->exoticMelee && tm->exoticMelee->spellActiveTimer > 0) d *= 1.5;
    }
    // The melee exotic strengthens its own type and then every hero, while the other two
    // strengthen only their own type here.
    if (tm && placed(tm->exoticMelee)) {
        if (type == 1) d *= singleFactor(1.0f, 0.1f, g.exotic1Tree2);
        d *= singleFactor(1.0f, 0.05f, g.exotic1Tree3);
    }
    if (tm && placed(tm->exoticRange) && type == 2) d *= singleFactor(1.0f, 0.1f, g.exotic2Tree2);
    if (tm && placed(tm->exoticMage) && type == 3) d *= singleFactor(1.0f, 0.1f, g.exotic3Tree2);
    d *= singleFactor(1.0f, 0.1f, g.generalTree1);
    if (g.iap2xHeroDamage) d *= 2.0;
    if (g.iapTournBoost && g.tournActive) d *= 2.0;
    return roundHalfEven(d);
}

// One hit is damage per second times the interval. As getDps has already grown by the shortened
// interval, faster attacks do not weaken the hit: 80 per second at 1.0 becomes 100 at 0.8, and
// both give 80 a hit, apart from rounding in getDps.
double Tower::getDmg(bool bypassSkills) const { return getDps(bypassSkills, false, false) * getAttSpeed(bypassSkills); }

int Tower::getCritChance(bool bypassSkills) const {
    const GameManager& g = *GameManager::Instance;
    int chance = subClass->baseCritChance + g.resLvlCritChance + g.artLvl6;
    if (!bypassSkills && g.skillActive8 > 0) chance += 2 * g.resLvlSkill8;
    float cards = 0.5f * static_cast<float>(g.cardCritChance1);
    cards += 1.0f * static_cast<float>(g.cardCritChance2);
    cards += 1.5f * static_cast<float>(g.cardCritChance3);
    cards += 2.0f * static_cast<float>(g.cardCritChance4);
    cards += 2.5f * static_cast<float>(g.cardCritChance5);
    // The half points are summed across all card kinds before the fraction is dropped, so
    // cardCritChance1 at 3 adds 1, and together with cardCritChance3 at 1 it adds 3.
    chance += truncToInt(cards);
    const TowerManager* tm = TowerManager::Instance;
    if (tm && placed(tm->exoticMage)) chance += g.exotic3Tree4;
    chance += g.generalTree2;
    return chance;
}

// Begins with the same product as getDmg and doubles it before the bonuses, then rounds, which
// getDmg does not. A hit of 80 with resLvlCritDamage 5 and no other bonus becomes 80 × 2 × 1.5 =
// 240.
double Tower::getCritDmg(bool bypassSkills) const {
    const GameManager& g = *GameManager::Instance;
    double d = getDps(bypassSkills, false, false) * getAttSpeed(bypassSkills);
    d *= 2.0;
    d *= singleFactor(1.0f, 0.1f, g.resLvlCritDamage);
    d *= singleFactor(1.0f, 0.05f, g.artLvl7);
    d *= sumFactor({{0.03f, g.cardCritDmg1},
                    {0.06f, g.cardCritDmg2},
                    {0.09f, g.cardCritDmg3},
                    {0.12f, g.cardCritDmg4},
                    {0.15f, g.cardCritDmg5}});
    const TowerManager* tm = TowerManager::Instance;
    if (tm && placed(tm->exoticMelee)) d *= singleFactor(1.0f, 0.05f, g.exotic1Tree4);
    d *= singleFactor(1.0f, 0.1f, g.generalTree3);
    return roundHalfEven(d);
}

// The two reductions compound: an activeCooldownTime of 60 with resLvlSpellCd 4 and exotic3Tree3 5
// gives 60 × 0.8 × 0.9 = 43.2.
float Tower::getSpellCooldownTime(bool) const {
    const GameManager& g = *GameManager::Instance;
    float cooldown = singleFactor(1.0f, -0.05f, g.resLvlSpellCd) * static_cast<float>(subClass->activeCooldownTime);
    const TowerManager* tm = TowerManager::Instance;
    if (tm && placed(tm->exoticMage)) cooldown *= singleFactor(1.0f, -0.02f, g.exotic3Tree3);
    return cooldown;
}

// Each exotic type is shortened by its own tree only, by a flat 10 per level, so level 3 gives 90.
// The spell cooldown research plays no part.
float Tower::getExoticCooldownTime() const {
    const GameManager& g = *GameManager::Instance;
    switch (subClass->towerType) {
        case 1: return 120.0f - 10.0f * static_cast<float>(g.exotic1Tree5);
        case 2: return 120.0f - 10.0f * static_cast<float>(g.exotic2Tree5);
        case 3: return 120.0f - 10.0f * static_cast<float>(g.exotic3Tree5);
        default: return 120.0f;
    }
}

float Tower::getFullCooldown() const {
    return subClass->isExoticTower ? getExoticCooldownTime() : getSpellCooldownTime(false);
}

}  // namespace hr
