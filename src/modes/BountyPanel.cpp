// The bounty: its panel, spawning the bounty boss and buying spawns. The boss's skill, its kept
// health and its payout in skill-tree keys belong to the enemy (combat/).

#include "modes/BountyPanel.h"

#include "combat/EnemyManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Numeric.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/ScreenText.h"
#include "ui/UIManager.h"

namespace hr {

namespace {
// Values of GameManager::bountyStatus that updatePanel draws. Any other value leaves all its
// sections hidden, and 0 also keeps clickedBountyButton from opening the panel.
constexpr int kStatusLocked = 1;
constexpr int kStatusReady = 3;
constexpr int kStatusOffline = 4;
constexpr float kSpawnDelay = 3.0f;
}  // namespace

// Grows by 25 per wave above 400: a highest wave of 1000 costs 25 * 1000 - 10000 = 15000.
int bountySpawnCost(int highestWave) {
    return wrapSub(wrapMul(25, highestWave), 10000);
}

BountyPanel::~BountyPanel() {
    if (Instance == this) Instance = nullptr;
}

void BountyPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // UIManager is looked up when the click comes, not when the handler is added, so the lambdas
    // hold no pointer to it.
    handlers.add("clickedBountySpawn", [](const std::string&) { UIManager::Instance->clickedBountySpawn(); });
    handlers.add("clickedBountyBuySpawns",
                 [](const std::string&) { UIManager::Instance->clickedBountyBuySpawns(); });
    UiBinder b(screen, handlers);
    bountyNotHighEnoughWave = b.bind<UiElement>("bountyNotHighEnoughWave");
    bountyNotConnected = b.bind<UiElement>("bountyNotConnected");
    bountyReadyToPlay = b.bind<UiElement>("bountyReadyToPlay");
    bountyBossNameText = b.bind<UiText>("bountyBossNameText");
    bountyBossSkillText = b.bind<UiText>("bountyBossSkillText");
    bountyHpSlider = b.bind<UiSlider>("bountyHpSlider");
    bountyBossHpText = b.bind<UiText>("bountyBossHpText");
    bountyReadyToPlaySpawnsRemNo = b.bind<UiElement>("bountyReadyToPlaySpawnsRemNo");
    bountyReadyToPlaySpawnCover = b.bind<UiElement>("bountyReadyToPlaySpawnCover");
    bountySpawnBpCostText = b.bind<UiText>("bountySpawnBpCostText");
    bountySpawnGemCostText = b.bind<UiText>("bountySpawnGemCostText");
    spawnsBuyButton = b.bind<UiButton>("spawnsBuyButton");
    bountyReadyToPlaySpawnsRem = b.bind<UiElement>("bountyReadyToPlaySpawnsRem");
    bountySpawnsRemText = b.bind<UiText>("bountySpawnsRemText");
    bountyReadyToPlayActiveCover = b.bind<UiElement>("bountyReadyToPlayActiveCover");
    bountySpawnButton = b.bind<UiButton>("bountySpawnButton");
    b.finish();
}

// Hides all sections and then shows those that fit the status, so it can run again after any
// change, such as a purchase, without leftovers from the previous state.
void BountyPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    // A null bountyReadyToPlay means bindScreen has not run yet, and the other element pointers
    // are then null too.
    if (!g || !bountyReadyToPlay) return;
    for (UiElement* e :
         {bountyNotHighEnoughWave, bountyNotConnected, bountyReadyToPlay, bountyReadyToPlaySpawnsRemNo,
          bountyReadyToPlaySpawnCover, bountyReadyToPlaySpawnsRem, bountyReadyToPlayActiveCover})
        show(e, false);
    if (g->bountyStatus == kStatusLocked) {
        show(bountyNotHighEnoughWave, true);
        return;
    }
    if (g->bountyStatus == kStatusOffline) {
        show(bountyNotConnected, true);
        return;
    }
    if (g->bountyStatus != kStatusReady) return;
    show(bountyReadyToPlay, true);
    bountyBossNameText->text = g->getBountyName();
    bountyBossSkillText->text = g->getBountySkillText();
    // A maximum of 0 gives an empty bar instead of a division by zero; 250 of 1000 health gives
    // 0.25.
    bountyHpSlider->setValue(g->bountyMaxHp > 0 ? static_cast<float>(g->bountyCurrHp / g->bountyMaxHp)
                                                : 0.0f);
    bountyBossHpText->text = shortNumber(g->bountyCurrHp) + " / " + shortNumber(g->bountyMaxHp) + " HP";
    if (g->bountySpawns <= 0) {
        show(bountyReadyToPlaySpawnsRemNo, true);
        show(bountyReadyToPlaySpawnCover, true);
        // The prices are kept in the panel because clickedBountyBuySpawns charges these stored
        // numbers. The player pays what was shown, even if the highest wave has risen since the
        // last redraw.
        bountySpawnBpCost = bountySpawnGemCost = bountySpawnCost(g->statHighestWave);
        bountySpawnBpCostText->text = shortNumber(bountySpawnBpCost);
        bountySpawnGemCostText->text = shortNumber(bountySpawnGemCost);
        // Both currencies must cover the price, and the two cost texts share one colour, so a
        // shortage of either greys both.
        const bool affordable = g->resBps >= bountySpawnBpCost && g->resGems >= bountySpawnGemCost;
        const Color textColor = affordable ? UIManager::colorGreen : UIManager::colorGreyDark;
        spawnsBuyButton->interactable = affordable;
        bountySpawnBpCostText->color = bountySpawnGemCostText->color = textColor;
        bountySpawnButton->interactable = false;
    } else {
        show(bountyReadyToPlaySpawnsRem, true);
        bountySpawnsRemText->text = "剩余生产数量: " + std::to_string(g->bountySpawns);
        show(bountyReadyToPlayActiveCover, g->bountyIsSpawned);
        // clickedBountySpawn takes a spawn without testing the state again. Its preconditions, a
        // spawn left and no bounty boss on the field, are kept by this flag and the one in the
        // branch above.
        bountySpawnButton->interactable = !g->bountyIsSpawned;
    }
}

void UIManager::clickedBountyButton() {
    const GameManager* g = GameManager::Instance;
    if (!g || g->bountyStatus == 0) return;
    show(bountyPanel, true);
    // BountyPanel does not redraw itself when enabled, so it is refreshed here each time it opens.
    if (BountyPanel::Instance) BountyPanel::Instance->updatePanel();
}

// Takes one spawn, marks the boss as out and hands it to the enemy manager with the spawn delay.
// Both managers are dereferenced unchecked and must exist.
void UIManager::clickedBountySpawn() {
    GameManager& g = *GameManager::Instance;
    EnemyManager& em = *EnemyManager::Instance;
    show(bountyPanel, false);
    g.bountySpawns -= 1;
    g.bountyIsSpawned = true;
    // An index outside the boss list falls back to the first boss, so the list needs at least one
    // entry.
    const int num = g.bountyEnemy >= 0 && g.bountyEnemy < static_cast<int>(em.listBountyBosses.size())
                        ? g.bountyEnemy
                        : 0;
    em.spawnEnemy(*em.listBountyBosses[static_cast<size_t>(num)], kSpawnDelay);
    show(bountyBossIncomingPanel, true);
    // Saving comes last, once the spawn count and the spawned flag have changed.
    if (DataManager::Instance) DataManager::Instance->saveData(false);
}

// Adds the bought spawns and charges both currencies. Whether the player can afford them is
// decided in updatePanel, through the buy button's interactable flag.
void UIManager::clickedBountyBuySpawns() {
    GameManager& g = *GameManager::Instance;
    const BountyPanel* panel = BountyPanel::Instance;
    // Without a panel there is no stored price, so it is worked out afresh and used for both
    // currencies.
    const int bpCost = panel ? panel->bountySpawnBpCost : bountySpawnCost(g.statHighestWave);
    const int gemCost = panel ? panel->bountySpawnGemCost : bpCost;
    g.bountySpawns += BountyPanel::spawnsBought;
    g.resBps = wrapSub(g.resBps, bpCost);
    g.resGems = wrapSub(g.resGems, gemCost);
    updateResourcePanel();
    // With spawns above 0 again, the redraw replaces the offer with the spawns left and the spawn
    // button.
    if (BountyPanel::Instance) BountyPanel::Instance->updatePanel();
}

}  // namespace hr
