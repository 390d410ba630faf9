/*
 * Carries a drop from its appearance to its payout. update counts the time, moves the coins of an
 * ordinary drop and, once collectAfter is reached, calls collect, which plays the effects, pays
 * out and resets the object for its next use. The kind flags and the gold mark steer both the
 * animation and the amount, so they must be set before the payout and may be cleared only after
 * it. calcPayout only works out the amounts; payOut writes them into the game state.
 */
#include "combat/GoldDrop.h"

#include <algorithm>
#include <cmath>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Gold.h"
#include "core/Tower.h"
#include "platform/Numeric.h"
#include "platform/Random.h"
#include "platform/scene/GameObject.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The position is set before activation so that the effect starts in the right place.
void playAt(GameObject* effect, Vec3 position) {
    if (!effect) return;
    effect->transform.setPosition(position);
    effect->setActive(true);
}

// Weights each card count by its tier: counts 1, 0, 2, 0, 1 give 1 + 6 + 5 = 12.
int weightedCards(int c1, int c2, int c3, int c4, int c5) { return c1 + 2 * c2 + 3 * c3 + 4 * c4 + 5 * c5; }

}  // namespace

// Returns the drop to an ordinary, unmarked one and switches it off. fromTowerType and shieldType
// keep their old values, as do lastPayout and payouts, which outlive the reset for reporting.
void GoldDrop::initObject() {
    isMiniBoss = isBoss = isChestMimic = isEpicBoss = isOrcHorde = false;
    goldLustMark = 1;
    for (GameObject* coin : {coin1, coin2, coin3})
        if (coin) coin->transform.localPosition = Vec3::zero();
    reachedTop = false;
    spawnCounter = 0;
    needNewHorizPos = true;
    gameObject->setActive(false);
}

void GoldDrop::update() {
    // A pause also holds the countdown, so nothing is collected while the game is paused.
    if (UIManager::Instance && UIManager::Instance->gameIsPaused) return;
    const float frameTime = scene().deltaTime();
    spawnCounter += frameTime;
    // Coins lie still for the first 0.75 s, which leaves them 1.75 s to move before collection.
    // Chests skip the animation.
    if (!isChest() && spawnCounter >= 0.75f) animateCoins(frameTime);
    if (spawnCounter >= collectAfter) collect();
}

void GoldDrop::animateCoins(float frameTime) {
    // Rise to 0.5, then fall to -1 (out of sight below the ground).
    Vec3 p = transform().position();
    float targetY = reachedTop ? -1.0f : 0.5f;
    // Being within 0.08 of the target counts as arrival. The first arrival turns the coins
    // downwards; at the bottom the same branch simply leaves them there. The step is capped at the
    // remaining distance, so a long frame can't overshoot.
    if (std::fabs(p.y - targetY) < 0.08f) {
        reachedTop = true;
    } else {
        float step = std::min(vertSpeed * frameTime, std::fabs(targetY - p.y));
        p.y += targetY > p.y ? step : -step;
        transform().setPosition(p);
    }

    // The scatter targets are drawn once per drop and then kept; new ones each frame would make
    // the coins jitter. initObject sets the flag again for the next use.
    if (needNewHorizPos) {
        needNewHorizPos = false;
        for (Vec3* target : {&horizPos1, &horizPos2, &horizPos3})
            *target = {Random::range(-0.9f, 0.9f), 0.0f, Random::range(-0.9f, 0.9f)};
    }
    GameObject* coins[3] = {coin1, coin2, coin3};
    Vec3 targets[3] = {horizPos1, horizPos2, horizPos3};
    for (int i = 0; i < 3; ++i)
        if (coins[i])
            coins[i]->transform.localPosition =
                Vec3::moveTowards(coins[i]->transform.localPosition, targets[i], horizSpeed * frameTime);
}

void GoldDrop::collect() {
    UIManager* ui = UIManager::Instance;
    const Vec3 above = transform().position() + Vec3{0, 1.5f, 0};
    if (isChest()) {
        if (ui) {
            playAt(ui->goldDropBossParticles, above);
            playAt(ui->goldDropChestParticles, above);
        }
        if (SoundManager::Instance) SoundManager::Instance->playChest();
    } else {
        if (ui) playAt(UIManager::getPoolObject(ui->goldDropParticlesPool), above);
        if (SoundManager::Instance) SoundManager::Instance->playCoin();
    }
    // Must run before initObject, which clears the flags and the mark that the payout reads.
    payOut();
    initObject();
}

// Builds the gold in stages: base, additions, kind of drop, then multipliers. The order decides
// what gets multiplied. It needs a GameManager, while the tower manager and the UI may be absent.
// Since it rolls for chances, two calls can give different results.
GoldDrop::Payout GoldDrop::calcPayout() const {
    const GameManager& g = *GameManager::Instance;
    const TowerManager* tm = TowerManager::Instance;
    const int w = g.onWaveNum;
    const bool exoticRangePlaced = tm && tm->exoticRange && tm->exoticRange->onPlaceNum >= 1;

    int gold = w <= 600 ? 1 : (w <= 2500 ? 2 : 3);
    if (g.cardBaseGold1 == 1 && g.cardBaseGold2 == 1 && g.cardBaseGold3 == 1 && g.cardBaseGold4 == 1 &&
        g.cardBaseGold5 == 1)
        gold += 1;
    if (g.auraLvl11 == 1) gold += 1;
    if (exoticRangePlaced && g.exotic2Tree6 == 1 && fromTowerType == 2) gold += 1;
    gold = wrapAdd(gold, g.generalTree6);
    // Only the gold so far is tripled; the card bonus comes on top. A gold of 2 with a card sum of
    // 5 gives 11.
    if (isOrcHorde)
        gold = wrapAdd(wrapMul(3, gold), weightedCards(g.cardHordeGold1, g.cardHordeGold2, g.cardHordeGold3,
                                                       g.cardHordeGold4, g.cardHordeGold5));

    int blueprints = 0, gems = 0;
    const int bossGoldCards =
        4 * weightedCards(g.cardBossGold1, g.cardBossGold2, g.cardBossGold3, g.cardBossGold4, g.cardBossGold5);
    const int bossScrollCards =
        weightedCards(g.cardBossScrolls1, g.cardBossScrolls2, g.cardBossScrolls3, g.cardBossScrolls4, g.cardBossScrolls5);
    const int bossGemCards =
        weightedCards(g.cardBossGems1, g.cardBossGems2, g.cardBossGems3, g.cardBossGems4, g.cardBossGems5);
    // Once the wave counts as attempted, these chests pay only ordinary gold, without blueprints
    // or gems from this block. Epic bosses are not held back by it.
    if (!g.waveAttempted && (isMiniBoss || isBoss || isChestMimic)) {
        // Integer division raises the step at waves 52, 102 and so on. At wave 120, b is 2, so a
        // mini-boss turns a gold of 1 into 30 plus cards and pays 3 blueprints plus cards.
        const int b = (w - 2) / 50;
        if (isMiniBoss) {
            gold = wrapAdd(wrapMul(gold, 5 * b + 20), bossGoldCards);
            blueprints = b + 1 + bossScrollCards;
        } else if (isBoss) {
            gold = wrapAdd(wrapMul(gold, 10 * b + 40), bossGoldCards);
            blueprints = b + 3 + bossScrollCards;
            gems = b + 2 + bossGemCards;
        } else {
            gold = wrapAdd(wrapMul(gold, 15 * b + 80), bossGoldCards);
            blueprints = 1 + bossScrollCards;
            gems = 1 + bossGemCards;
        }
    }
    // Replaces the gold worked out above instead of adding to it. With c = 25 the base is 250 * 2
    // + 250 = 750; at e = 1 that makes 750 gold and 50 each of blueprints and gems before cards.
    // The gold cards are added last so that they don't raise the other two.
    if (isEpicBoss) {
        const int c = g.statEpicBossesKilled - 1;
        float e = 1.0f;
        e += 0.005f * static_cast<float>(g.cardEpicBossRes1);
        e += 0.01f * static_cast<float>(g.cardEpicBossRes2);
        e += 0.015f * static_cast<float>(g.cardEpicBossRes3);
        e += 0.02f * static_cast<float>(g.cardEpicBossRes4);
        e += 0.025f * static_cast<float>(g.cardEpicBossRes5);
        const int base = wrapAdd(wrapMul(wrapMul(10, c), c / 20 + 1), 250);
        gold = truncToInt(e * static_cast<float>(base));
        blueprints = gold / 15 + bossScrollCards;
        gems = gold / 15 + bossGemCards;
        gold = wrapAdd(gold, bossGoldCards);
    }

    // From here on the factors multiply each other and also cover the card bonuses: a mark of 3, a
    // double and a triple together give 18 times the gold.
    gold = wrapMul(gold, goldLustMark);
    if (g.artLvl8 >= 1 && Random::range(0, 100) < 2 * g.artLvl8) gold = wrapMul(gold, 2);
    float triple = 0.5f * static_cast<float>(g.card3xGold1);
    triple += static_cast<float>(g.card3xGold2);
    triple += 1.5f * static_cast<float>(g.card3xGold3);
    triple += 2.0f * static_cast<float>(g.card3xGold4);
    triple += 2.5f * static_cast<float>(g.card3xGold5);
    if (triple > 0 && triple > static_cast<float>(Random::range(0, 100))) gold = wrapMul(gold, 3);
    if (exoticRangePlaced && Random::range(0, 100) < g.exotic2Tree4) {
        blueprints += 1;
        gems += 1;
    }
    if (tm && tm->exoticRange && tm->exoticRange->spellActiveTimer > 0) gold = wrapMul(gold, 2);
    if (UIManager::Instance && UIManager::Instance->videoAdGoldBoostTimer > 0) gold = wrapMul(gold, 2);
    if (g.iap2xGoldDrop) gold = wrapMul(gold, 2);
    if (g.iapTournBoost && g.tournActive) gold = wrapMul(gold, 2);
    // Applied last, so it scales all the earlier factors; the fraction is cut off.
    if (g.skillActive7 > 0) gold = truncToInt(static_cast<float>(gold) * singleFactor(1.0f, 0.2f, g.resLvlSkill7));
    return {gold, blueprints, gems};
}

void GoldDrop::payOut() {
    GameManager& g = *GameManager::Instance;
    // Called once and kept, so that the balances, the statistics and lastPayout all show the same
    // rolls.
    Payout p = calcPayout();
    lastPayout = p;
    ++payouts;
    g.resGold = addGoldPayout(g.resGold, p.gold);
    g.resBps = wrapAdd(g.resBps, p.blueprints);
    g.resGems = wrapAdd(g.resGems, p.gems);
    g.statGoldEarned = wrapAdd(g.statGoldEarned, p.gold);
    g.statBpsEarned = wrapAdd(g.statBpsEarned, p.blueprints);
    g.statGemsEarned = wrapAdd(g.statGemsEarned, p.gems);
    if (UIManager::Instance) UIManager::Instance->updateResourcePanel();
    // Set only after calcPayout has read it; otherwise this very chest would lose its bonus.
    if (isMiniBoss || isBoss || isChestMimic) g.waveAttempted = true;
}

}  // namespace hr
