// What each hero's spell does when the projectile that carries it lands.

#include "combat/Enemy.h"
#include "core/GameManager.h"
#include "core/Tower.h"
#include "core/TowerSubClass.h"
#include "platform/Random.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

enum class Spell {
    None, PowerHit, FireSplash, Stun, StunSplash, GoldLust, GoldLustSplash, ExplosiveSplash, PierceHit, Bounce,
    Frost, FrostSplash, Bleed, Confuse, Lightning,
};

// One row per hero that has a spell. Values left out stay 0, as with Bounce, which uses none of
// them.
struct SpellEntry {
    int towerID;
    Spell spell;
    float a = 0, b = 0, c = 0;  // meaning by spell: see useSpell
};

// a: damage share of one hit (h) or seconds or slow or gold multiplier; b, c: as noted below.
constexpr SpellEntry kSpells[] = {
    // melee
    {111, Spell::PowerHit, 2}, {112, Spell::FireSplash, 1, 4}, {122, Spell::Stun, 1}, {131, Spell::Stun, 1.5f},
    {141, Spell::FireSplash, 1.5f, 4}, {151, Spell::PowerHit, 3}, {152, Spell::Stun, 2}, {161, Spell::PowerHit, 4},
    {162, Spell::FireSplash, 2, 4}, {172, Spell::FireSplash, 2.5f, 4}, {182, Spell::StunSplash, 2.5f, 2.5f},
    // ranged
    {211, Spell::GoldLust, 2}, {212, Spell::ExplosiveSplash, 1, 4}, {221, Spell::PierceHit, 2}, {222, Spell::Bounce},
    {231, Spell::GoldLust, 3}, {232, Spell::PierceHit, 3}, {241, Spell::ExplosiveSplash, 1.5f, 4},
    {242, Spell::Bounce}, {251, Spell::GoldLust, 4}, {252, Spell::Bounce}, {261, Spell::PierceHit, 4},
    {262, Spell::ExplosiveSplash, 2, 4}, {271, Spell::Bounce}, {272, Spell::ExplosiveSplash, 2.5f, 4},
    {281, Spell::Bounce}, {282, Spell::GoldLustSplash, 5, 2.5f},
    // mage: frost (slow, seconds), bleed (slow, share of h per second, seconds), confuse (seconds),
    // lightning (share of h, seconds, slow), frost splash (slow, seconds, radius)
    {311, Spell::Frost, 0.3f, 3}, {312, Spell::Bleed, 0.1f, 0.4f, 4}, {321, Spell::Confuse, 2},
    {322, Spell::Frost, 0.4f, 3.5f}, {331, Spell::Lightning, 0.8f, 2, 0.15f}, {332, Spell::Bleed, 0.15f, 0.55f, 5},
    {341, Spell::Confuse, 3}, {342, Spell::Lightning, 1.2f, 2.5f, 0.25f}, {351, Spell::Bleed, 0.2f, 0.75f, 6},
    {352, Spell::Lightning, 1.6f, 3, 0.35f}, {361, Spell::Frost, 0.5f, 4}, {362, Spell::Confuse, 4},
    {371, Spell::Bleed, 0.25f, 1, 7}, {372, Spell::Lightning, 2, 3.5f, 0.45f}, {381, Spell::Lightning, 2.5f, 4, 0.5f},
    {382, Spell::FrostSplash, 0.6f, 5, 3},
};

// A constant rather than a table value, because lightning already fills a, b and c with damage
// share, seconds and slow.
constexpr float kLightningRadius = 4.0f;

// Returns null for a hero without a row, which useSpell treats as having no spell.
const SpellEntry* findSpell(int towerID) {
    for (const auto& s : kSpells)
        if (s.towerID == towerID) return &s;
    return nullptr;
}

SoundManager* sounds() { return SoundManager::Instance; }

}  // namespace

// Runs on the enemy that was hit and looks up the spell by the hero's towerID. The tower, its
// subclass and the GameManager must exist; the UI and sound may be missing, which costs only the
// effects. A hero without a spell leaves at once, so it doesn't reach the cooldown roll at the end
// either.
void Enemy::useSpell(Tower* _fromTower) {
    const SpellEntry* entry = findSpell(_fromTower->subClass->towerID);
    if (!entry) return;
    UIManager* ui = UIManager::Instance;
    // The damage of one hit, read once and used as the unit for the shares in the table. With h =
    // 100, hero 161 deals 400 with its PowerHit.
    const double h = _fromTower->getDmg(false);
    SoundManager* sm = sounds();

    switch (entry->spell) {
        case Spell::None: break;
        case Spell::PowerHit:
            if (ui) spawnSkillParticles(ui->particlesPowerShot);
            if (sm) sm->playPowerShot();
            takeDamage(entry->a * h, false, _fromTower, true, true);
            break;
        case Spell::PierceHit:
            if (ui) spawnSkillParticles(ui->particlesPierceShot);
            if (sm) sm->playPierceShot();
            takeDamage(entry->a * h, false, _fromTower, true, true);
            break;
        case Spell::FireSplash:
            if (ui) spawnSkillParticles(ui->particlesFireExplosion);
            if (sm) sm->playFireExplosion();
            // The radius goes first here, although the table lists the share first: row 141 with
            // 1.5 and 4 means 1.5 * h within radius 4.
            dealSkillSplashDmg(entry->b, entry->a * h, _fromTower);
            break;
        case Spell::ExplosiveSplash:
            if (ui) spawnSkillParticles(ui->particlesExplosiveShot);
            if (sm) sm->playExplosiveShot();
            dealSkillSplashDmg(entry->b, entry->a * h, _fromTower);
            break;
        case Spell::Stun:
            if (sm) sm->playSeeingStars();
            applyStun(entry->a);
            break;
        case Spell::StunSplash:
            if (sm) sm->playSeeingStars();
            applyStunSplash(entry->a, entry->b);
            break;
        case Spell::GoldLust:
            if (sm) sm->playGoldLust();
            // The table stores floats but the mark is an integer, so a fractional multiplier in a
            // row would lose its fraction.
            applyGoldLust(static_cast<int>(entry->a));
            break;
        case Spell::GoldLustSplash:
            if (sm) sm->playGoldLust();
            applyGoldLustSplash(static_cast<int>(entry->a), entry->b);
            break;
        case Spell::Bounce:
            // The bounces themselves were set on the projectile when it was fired.
            if (sm) sm->playBounceShot();
            break;
        case Spell::Frost:
            if (sm) sm->playFrost();
            applyFrost(entry->a, entry->b);
            break;
        case Spell::FrostSplash:
            if (sm) sm->playFrost();
            // The arguments are reordered from slow, seconds, radius to radius, slow, seconds. Row
            // 382 slows by 0.6 for 5 s within radius 3.
            applyFrostSplash(entry->c, entry->a, entry->b);
            break;
        case Spell::Bleed:
            if (sm) sm->playBleed();
            // The damage passed on is per tick, not a total: with h = 100, row 332 gives 55 a tick
            // for 5 s with a slow of 0.15.
            applyBleed(entry->a, entry->b * h, _fromTower, entry->c);
            break;
        case Spell::Confuse:
            if (sm) sm->playConfusion();
            applyConfuse(entry->a);
            break;
        case Spell::Lightning:
            // With h = 100, row 331 deals 80 to each enemy it strikes and slows it by 0.15 for 2
            // s. applyLightning refreshes the speed of those enemies itself.
            applyLightning(kLightningRadius, entry->a * h, _fromTower, entry->b, entry->c);
            if (ui) spawnSkillParticles(ui->particlesLightning);
            if (sm) sm->playLightning();
            break;
    }
    // Bleed stores its slow without recalculating the speed, so without this call the walking
    // speed would not be refreshed by the hit. It concerns only the enemy hit; the frost splash
    // and lightning refresh their own targets.
    if (_fromTower->subClass->towerType == 3) setUseMoveSpeed(calcUseMoveSpeed());

    const GameManager& g = *GameManager::Instance;
    // artLvl10 acts as a percentage, and a success overwrites whatever is left on the spell timer
    // with 2. The roll comes after the spell and doesn't ask whether it took effect, so a hit on
    // an immune enemy can win it too.
    if (g.artLvl10 >= 1 && Random::range(0, 100) < g.artLvl10) _fromTower->spellCooldownTimer = 2;
}

}  // namespace hr
