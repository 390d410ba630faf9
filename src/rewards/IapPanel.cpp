/*
 * Fills the shop from the game state: covers for owned offers and the amounts of five resource
 * packs. bindScreen must run before updatePanel, which writes through the bound texts. Each
 * refresh stores the amounts in arrays as it displays them, and IapManagerKong pays from those
 * arrays through pack(), so what is granted is what was last shown. Refreshes come from update
 * when the screen appears, and from IapManagerKong after a grant.
 */
#include "rewards/IapPanel.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/text/NumberText.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"

namespace hr {

namespace {

std::string plusAmount(int amount) {
    return "+" + formatNumber(amount, NumberForm::N0);
}

// Does nothing for an offer that isn't owned, so a cover that is already showing stays.
void cover(UiElement* element, bool owned) {
    if (owned) show(element, true);
}

}  // namespace

void IapPanel::bindScreen(UiElement& shopScreen, UiHandlers& handlers) {
    UiBinder b(shopScreen, handlers);
    screen = b.bind<UiElement>("iapPanelScreen");
    skipAdsCoverMobile = b.bind<UiElement>("skipAdsCoverMobile");
    adRewardsCoverMobile = b.bind<UiElement>("adRewardsCoverMobile");
    gameSpeedCoverMobile = b.bind<UiElement>("gameSpeedCoverMobile");
    heroDamageCoverMobile = b.bind<UiElement>("heroDamageCoverMobile");
    goldDropCoverMobile = b.bind<UiElement>("goldDropCoverMobile");
    rarerHeroesCoverMobile = b.bind<UiElement>("rarerHeroesCoverMobile");
    adBundleCoverMobile = b.bind<UiElement>("adBundleCoverMobile");
    slayerBundleCoverMobile = b.bind<UiElement>("slayerBundleCoverMobile");
    progressBundleCoverMobile = b.bind<UiElement>("progressBundleCoverMobile");
    for (size_t i = 0; i < goldTexts.size(); ++i) {
        // Widget names count from 1 and the arrays from 0: index 0 binds "resGold1Text", index 4
        // "resGold5Text".
        const std::string n = std::to_string(i + 1);
        goldTexts[i] = b.bind<UiText>("resGold" + n + "Text");
        bpsTexts[i] = b.bind<UiText>("resBps" + n + "Text");
        gemsTexts[i] = b.bind<UiText>("resGems" + n + "Text");
        orbsTexts[i] = b.bind<UiText>("resOrbs" + n + "Text");
    }
    b.finish();
}

void IapPanel::updatePanel() {
    const GameManager* game = GameManager::Instance;
    if (!game) return;
    const GameManager& g = *game;
    cover(skipAdsCoverMobile, g.iapSkipAds);
    cover(adRewardsCoverMobile, g.iap2xAdRewards);
    cover(gameSpeedCoverMobile, g.iap2xGameSpeed);
    cover(heroDamageCoverMobile, g.iap2xHeroDamage);
    cover(goldDropCoverMobile, g.iap2xGoldDrop);
    cover(rarerHeroesCoverMobile, g.iap2xRarerHeroes);
    // A bundle is covered as soon as one of its two perks is owned, so a single perk bought
    // separately closes the bundle as well.
    cover(adBundleCoverMobile, g.iapSkipAds || g.iap2xAdRewards);
    cover(slayerBundleCoverMobile, g.iap2xHeroDamage || g.iap2xGoldDrop);
    cover(progressBundleCoverMobile, g.iap2xGameSpeed || g.iap2xRarerHeroes);

    const std::array<ResourcePack, 5> packs = shopPacks(g);
    for (size_t i = 0; i < packs.size(); ++i) {
        resGold[i] = packs[i].gold;
        resGems[i] = packs[i].gems;
        resOrbs[i] = packs[i].orbs;
        goldTexts[i]->text = plusAmount(resGold[i]);
        gemsTexts[i]->text = plusAmount(resGems[i]);
        // Blueprints equal gems in every pack, so the gem amount is written to both texts.
        bpsTexts[i]->text = plusAmount(resGems[i]);
        orbsTexts[i]->text = plusAmount(resOrbs[i]);
    }
}

bool IapPanel::isShowing() const {
    // Asks for visibility in the hierarchy, so a shop whose parent is hidden doesn't count as
    // showing. Before bindScreen the answer is false.
    return screen && screen->activeInHierarchy();
}

ResourcePack IapPanel::pack(int packNum) const {
    // Checked before the cast to size_t, where 0 - 1 would become a huge index. Pack 3 reads index
    // 2; 0 and 6 give an empty pack.
    if (packNum < 1 || packNum > static_cast<int>(resGold.size())) return {};
    const size_t i = static_cast<size_t>(packNum - 1);
    return {resGold[i], resGems[i], resOrbs[i]};
}

void IapPanel::update() {
    if (shownWatch_.justShown(screen)) updatePanel();
}

}  // namespace hr
