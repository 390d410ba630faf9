/*
 * Builds the shop's screens and ties them to the managers that open them. The offer buttons come
 * first, then, once the main menu exists, the shop page inside it and the pack, compact offer,
 * result and video screens on the canvas. Most panels are components of one scene object, and
 * UIManager and IapManagerKong receive pointers to the parts they work with. UIManager::Instance
 * must be set before either entry point runs.
 */
#include "rewards/ShopScreens.h"

#include <string>

#include "core/Content.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElementLink.h"
#include "platform/ui/UiLoader.h"
#include "rewards/AdIapPanel.h"
#include "rewards/HeroPackPanel.h"
#include "rewards/IapManagerKong.h"
#include "rewards/IapPanel.h"
#include "rewards/IapResultDialog.h"
#include "rewards/RewardVideoManager.h"
#include "rewards/StandInVideoPanel.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

// The caller owns the loaded tree until it hands it to the canvas or to a parent element.
std::unique_ptr<UiElement> load(const char* file) {
    return loadUiLayoutFile(contentDir() / "ui" / file);
}

// Ties a game object to its element through a link component; if either is null, nothing is added.
void showWith(GameObject* object, UiElement* element) {
    if (object && element) object->addComponent<UiElementLink>()->link(element);
}

void addHandlers(UiHandlers& handlers) {
    // The button's argument is the ad type, so one handler serves every watch button, and a button
    // without an argument asks for nothing.
    handlers.add("watchRewardVideo", [](const std::string& adType) {
        if (!adType.empty()) RewardVideoManager::watch(adType);
    });
    // Arguments arrive as text, so the pack number is converted here before UIManager sees it.
    handlers.add("clickedPackButton",
                 [](const std::string& n) { UIManager::Instance->clickedPackButton(intArgument(n)); });
    handlers.add("heroPackInfoButton", [](const std::string& hero) {
        UIManager::Instance->heroPackInfoButton(HeroPackPanel::packHero(hero));
    });
    handlers.add("clickedIapAdButton", [](const std::string&) { UIManager::Instance->clickedIapAdButton(); });
    handlers.add("clickedIapAdStoreButton",
                 [](const std::string&) { UIManager::Instance->clickedIapAdStoreButton(); });
}

}  // namespace

void bindShopButtons(UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    addHandlers(canvas.handlers);
    UiElement& screen = canvas.addScreen(load("offerbuttons.json"));
    UiBinder b(screen, canvas.handlers);
    UiElement* starter = b.bind<UiElement>("packStarterButton");
    UiElement* pro = b.bind<UiElement>("packProButton");
    UiElement* epic = b.bind<UiElement>("packEpicButton");
    ui.iapAdButton = b.bind<UiElement>("iapAdButton");
    b.finish();
    // The pack buttons are game objects in UIManager but elements in the layout, so they are
    // linked instead of being assigned like iapAdButton.
    showWith(ui.packStarterButton, starter);
    showWith(ui.packProButton, pro);
    showWith(ui.packEpicButton, epic);
}

void bindShopScreens(Scene& scene, UiCanvas& canvas) {
    UIManager& ui = *UIManager::Instance;
    // One object carries the four panel components, so they share its lifetime.
    GameObject* screens = scene.createObject("Shop Screens");

    auto* shop = screens->addComponent<IapPanel>();
    UiElement* page = MainMenu::Instance ? MainMenu::Instance->page("shopPanel") : nullptr;
    // The shop page hangs below the main menu's page, so a missing menu or page stops the build
    // with an error before shop.json is loaded.
    if (!page) throw UiLoadError("shop.json", {"the main menu has no page shopPanel"});
    shop->bindScreen(page->addChild(load("shop.json")), canvas.handlers);

    auto* packs = screens->addComponent<HeroPackPanel>();
    packs->bindScreen(canvas.addScreen(load("heropacks.json")), canvas.handlers);
    ui.packPanelMain = packs->packPanelMain;

    auto* compact = screens->addComponent<AdIapPanel>();
    UiElement& offer = canvas.addScreen(load("compactoffer.json"));
    compact->bindScreen(offer, canvas.handlers);
    ui.iapAdPanel = compact->iapAdPanel;
    // The two views are looked up within the compact offer's own screen; clickedIapAdButton later
    // switches between them.
    ui.iapAdPanelMobile = offer.find("iapAdPanelMobile");
    ui.iapAdPanelKong = offer.find("iapAdPanelKong");

    // The result dialog is bound through a static method and adds no component to the object.
    IapResultDialog::bindScreen(ui, canvas.addScreen(load("iapresult.json")), canvas.handlers);
    screens->addComponent<StandInVideoPanel>()->bindScreen(canvas.addScreen(load("standinvideo.json")),
                                                           canvas.handlers);

    // The manager may be absent; the screens are built all the same.
    if (IapManagerKong* kong = IapManagerKong::Instance) {
        kong->iapPanel = shop;
        kong->adIapPanel = compact;
    }
    // Runs last, when both panels have their widgets bound.
    shop->updatePanel();
    compact->updatePanel();
}

}  // namespace hr
