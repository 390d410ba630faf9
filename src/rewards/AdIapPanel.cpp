/*
 * Fills the compact offer from the game state and remembers the amounts it wrote. bindScreen must
 * come first, since updatePanel writes through the bound texts. After that, update refreshes the
 * offer when it comes into view, and pack() hands the stored amounts to the grant in
 * IapManagerKong, so the player is paid what the screen last showed.
 */
#include "rewards/AdIapPanel.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

void AdIapPanel::bindScreen(UiElement& offerScreen, UiHandlers& handlers) {
    UiBinder b(offerScreen, handlers);
    iapAdPanel = b.bind<UiElement>("iapAdPanel");
    adBundleCover = b.bind<UiElement>("adIapAdBundleCover");
    slayerBundleCover = b.bind<UiElement>("adIapSlayerBundleCover");
    progressBundleCover = b.bind<UiElement>("adIapProgressBundleCover");
    goldText = b.bind<UiText>("adIapResGold2Text");
    bpsText = b.bind<UiText>("adIapResBps2Text");
    gemsText = b.bind<UiText>("adIapResGems2Text");
    orbsText = b.bind<UiText>("adIapResOrbs2Text");
    b.finish();
}

void AdIapPanel::updatePanel() {
    const GameManager* game = GameManager::Instance;
    if (!game) return;
    const GameManager& g = *game;
    // Owning either half is enough to cover a bundle: with iapSkipAds alone, the ad bundle is
    // already closed.
    if (g.iapSkipAds || g.iap2xAdRewards) show(adBundleCover, true);
    if (g.iap2xHeroDamage || g.iap2xGoldDrop) show(slayerBundleCover, true);
    if (g.iap2xGameSpeed || g.iap2xRarerHeroes) show(progressBundleCover, true);
    const ResourcePack p = compactOfferPack(g);
    resGold2 = p.gold, resGems2 = p.gems, resOrbs2 = p.orbs;
    goldText->text = "+" + formatNumber(resGold2, NumberForm::N0);
    // A pack pays as many blueprints as gems, so this text shares resGems2 and ResourcePack has no
    // separate blueprint amount.
    bpsText->text = "+" + formatNumber(resGems2, NumberForm::N0);
    gemsText->text = "+" + formatNumber(resGems2, NumberForm::N0);
    orbsText->text = "+" + formatNumber(resOrbs2, NumberForm::N0);
}

void AdIapPanel::update() {
    if (shownWatch_.justShown(iapAdPanel)) updatePanel();
}

}  // namespace hr
