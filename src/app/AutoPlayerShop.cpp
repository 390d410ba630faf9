// The auto-player's shop: with a host to play reward videos it takes every hero pack the moment
// its button shows, and visits the shop every few minutes for the first perk or bundle it does
// not own yet, or else the resource pack, all by the buttons a player taps.

#include "app/AutoPlayer.h"
#include "core/DataManager.h"
#include "platform/HostBridge.h"
#include "platform/Show.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "rewards/StandInVideoPanel.h"
#include "ui/MainMenu.h"

namespace hr {

namespace {

UiElement* onScreen(UiCanvas& canvas, const char* name) {
    UiElement* e = canvas.find(name);
    return e && e->activeInHierarchy() ? e : nullptr;
}

struct HeroPackOffer {
    const char* button;
    const char* watchButton;
};
constexpr HeroPackOffer kHeroPacks[] = {{"packStarterButton", "packStarterWatchButton"},
                                        {"packProButton", "packProWatchButton"},
                                        {"packEpicButton", "packEpicWatchButton"}};

struct ShopOffer {
    const char* watchButton;
    const char* cover;  // shown once owned; null for what can be had again
};
constexpr ShopOffer kShopOffers[] = {{"gameSpeedWatchButton", "gameSpeedCoverMobile"},
                                     {"heroDamageWatchButton", "heroDamageCoverMobile"},
                                     {"goldDropWatchButton", "goldDropCoverMobile"},
                                     {"slayerBundleWatchButton", "slayerBundleCoverMobile"},
                                     {"progressBundleWatchButton", "progressBundleCoverMobile"},
                                     {"pack1WatchButton", nullptr}};

}  // namespace

void AutoPlayer::takeShopOffers() {
    const DataManager* data = DataManager::Instance;
    UiCanvas* found = gameCanvas();
    if (!visitsShop || !found || !data || data->onTutNum < DataManager::tutorialFinished ||
        !HostBridge::installed())
        return;
    UiCanvas& canvas = *found;
    if (press("iapResultOkButton")) return;
    if (StandInVideoPanel::Instance && StandInVideoPanel::Instance->isPlaying()) return;  // watching

    for (const HeroPackOffer& pack : kHeroPacks)
        if (press(pack.button)) {
            if (press(pack.watchButton)) ++shopVideos;
            press("iapResultOkButton");
            return;
        }

    if (playedSeconds < nextShopVisit) return;
    nextShopVisit = playedSeconds + shopVisitInterval;
    MainMenu* menu = MainMenu::Instance;
    if (!menu || menu->mainMenuButtons.size() < 6) return;
    if (!shown(menu->mainMenu) && !press("tut1MainMenuButton")) return;
    press(menu->mainMenuButtons[5]->name.c_str());
    for (const ShopOffer& offer : kShopOffers) {
        if (offer.cover && onScreen(canvas, offer.cover)) continue;
        if (press(offer.watchButton)) {
            ++shopVideos;
            break;
        }
    }
    // A video answered at once has granted already: its dialog lies over the menu.
    press("iapResultOkButton");
    press("mainMenuCloseButton");
}

}  // namespace hr
