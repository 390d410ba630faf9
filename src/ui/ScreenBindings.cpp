/*
 * Builds the game scene's interface on one canvas. For each screen it loads a layout, binds named
 * elements to the fields of a manager or panel component, and, where a scene object stands for the
 * screen, links that object's active state to the element. buildGameScreens runs these steps in a
 * fixed order that also decides which screen covers which. Click handlers go into the canvas's
 * shared table and mostly look up the manager instances when clicked.
 */
#include "ui/ScreenBindings.h"

#include <string>

#include "combat/TowerManager.h"
#include "core/Content.h"
#include "heroes/HeroScreens.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElementLink.h"
#include "platform/ui/UiLoader.h"
#include "platform/scene/Scene.h"
#include "modes/ModeScreens.h"
#include "progression/ResearchPanel.h"
#include "rewards/RewardScreens.h"
#include "rewards/ShopScreens.h"
#include "ui/DefeatPanel.h"
#include "ui/GiftPanel.h"
#include "ui/LanguagePanel.h"
#include "ui/MainMenu.h"
#include "ui/ScreenFade.h"
#include "ui/SettingsPanel.h"
#include "ui/SkillBar.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"
#include "ui/WorldTaps.h"

namespace hr {

namespace {

// Each call puts the new screen above those added before, so moving a call changes what covers
// what. The returned element belongs to the canvas tree and is what the binders search.
UiElement& addScreen(UiCanvas& canvas, const char* layoutFile) {
    return canvas.addScreen(loadUiLayoutFile(contentDir() / "ui" / layoutFile));
}

// `element` is shown exactly while `object` is active.
void showWith(GameObject* object, UiElement* element) {
    object->addComponent<UiElementLink>()->link(element);
}

void bindHud(UIManager& ui, UiElement& screen, const UiHandlers& handlers) {
    UiBinder b(screen, handlers);
    ui.resGoldText = b.bind<UiText>("resGoldText");
    ui.resGemsText = b.bind<UiText>("resGemsText");
    ui.resBpsText = b.bind<UiText>("resBpsText");
    ui.waveNumText = b.bind<UiText>("waveNumText");
    ui.waveHpText = b.bind<UiText>("waveHpText");
    b.finish();
}

// Both menus are linked by their whole screen, so activating the tower manager's menu object shows
// everything in that layout.
void bindHeroMenus(TowerManager& towers, UiCanvas& canvas) {
    UiElement& build = addScreen(canvas, "buildmenu.json");
    towers.buildTowerMenu->addComponent<TowerBuildMenu>()->bindScreen(build, canvas.handlers);
    showWith(towers.buildTowerMenu, &build);

    UiElement& upgrade = addScreen(canvas, "upgrademenu.json");
    // Unlike the build menu, which gets its component here, the upgrade menu object must already
    // carry a TowerUpgradeMenu: the result is used without a null check.
    towers.upgradeTowerMenu->getComponent<TowerUpgradeMenu>()->bindScreen(upgrade, canvas.handlers);
    showWith(towers.upgradeTowerMenu, &upgrade);
}

// One layout holds three parts that appear separately: the defeat panel, the new player panel and
// the white fade. Each is linked to its own scene object, so the screen as a whole is not linked.
void bindDefeatScreens(UIManager& ui, UiCanvas& canvas) {
    UiElement& screen = addScreen(canvas, "defeat.json");
    ui.defeatPanel->addComponent<DefeatPanel>()->bindScreen(screen, canvas.handlers,
                                                            *ui.defeatNewPlayerPanel);
    // DefeatPanel has bound its own fields by now; this second binder over the same screen only
    // fetches the elements that the scene objects are linked to.
    UiBinder b(screen, canvas.handlers);
    UiElement* defeat = b.bind<UiElement>("defeatPanel");
    UiElement* newPlayer = b.bind<UiElement>("defeatNewPlayerPanel");
    UiImage* whiteFade = b.bind<UiImage>("prestigeWhiteBg");
    b.finish();
    showWith(ui.defeatPanel, defeat);
    showWith(ui.defeatNewPlayerPanel, newPlayer);
    // The image gets two partners on the same object: the link shows and hides it, while
    // ScreenFade restarts its alpha from 0 each time the object is enabled.
    ui.prestigeWhiteBg->addComponent<ScreenFade>()->image = whiteFade;
    showWith(ui.prestigeWhiteBg, whiteFade);
}

// A screen shown inside a page of the main menu.
UiElement& addPage(MainMenu& menu, const char* pageName, const char* layoutFile) {
    UiElement* page = menu.page(pageName);
    // A missing page is reported under the name of the layout that wanted it, which points to the
    // screen that could not be placed.
    if (!page) throw UiLoadError(layoutFile, {std::string("the main menu has no page ") + pageName});
    return page->addChild(loadUiLayoutFile(contentDir() / "ui" / layoutFile));
}

void bindMainMenu(UIManager& ui, Scene& scene, UiCanvas& canvas) {
    auto* menu = scene.createObject("Main Menu")->addComponent<MainMenu>();
    // This has to come first: the `mainMenu` field read below starts out null, and addPage looks
    // for pages in the bound menu.
    menu->bindScreen(addScreen(canvas, "mainmenu.json"), canvas.handlers);
    ui.mainMenu = menu->mainMenu;
    scene.createObject("Settings Panel")
        ->addComponent<SettingsPanel>()
        ->bindScreen(addPage(*menu, "settingsPanel", "settings.json"), canvas.handlers);
    // The FAQ and the change log are only loaded into their pages; no component is bound to them
    // here.
    addPage(*menu, "faqPanel", "faq.json");
    addPage(*menu, "changeLogPanel", "changelog.json");
    scene.createObject("Research Panel")
        ->addComponent<ResearchPanel>()
        ->bindScreen(addPage(*menu, "researchPanel", "research.json"), canvas.handlers);
    // The language panel is a screen of its own on the canvas, not a page, and is added after the
    // main menu so that it lies above it.
    scene.createObject("Language Panel")
        ->addComponent<LanguagePanel>()
        ->bindScreen(addScreen(canvas, "language.json"), canvas.handlers);
}

// The three handlers are registered before the layout is loaded and bound, so their names are
// already in the table the binder is given.
void bindEula(UIManager& ui, UiCanvas& canvas) {
    canvas.handlers.add("clickedAcceptEULA", [](const std::string&) { UIManager::Instance->clickedAcceptEULA(); });
    canvas.handlers.add("clickedViewTermsOfUse",
                        [](const std::string&) { UIManager::Instance->clickedViewTermsOfUse(); });
    canvas.handlers.add("clickedViewPrivacyPolicy",
                        [](const std::string&) { UIManager::Instance->clickedViewPrivacyPolicy(); });
    UiElement& screen = addScreen(canvas, "eula.json");
    UiBinder b(screen, canvas.handlers);
    ui.eulaPanel = b.bind<UiElement>("eulaPanel");
    b.finish();
}

// The generic buttons: "clickedOpenButton" and "clickedExitButton" name the element they open or
// close; the hero menus' close buttons name none.
void addGenericHandlers(UiCanvas& canvas) {
    // The element is looked up by name at the click, so a button can open a screen that was loaded
    // after this handler was registered. The canvas is captured by reference and must outlive the
    // handler, which its own table holds.
    canvas.handlers.add("clickedOpenButton", [&canvas](const std::string& name) {
        UIManager::Instance->clickedOpenButton(canvas.find(name));
    });
    canvas.handlers.add("clickedExitButton", [&canvas](const std::string& name) {
        if (name.empty())
            TowerManager::Instance->clickedExitButton();
        else
            UIManager::Instance->clickedExitButton(canvas.find(name));
    });
    // The HUD's menu button, bound before the menu itself is loaded.
    canvas.handlers.add("openMainMenu", [](const std::string&) {
        if (MainMenu::Instance) MainMenu::Instance->openMainMenu();
    });
    canvas.handlers.add("tutContinueButton", [](const std::string&) { UIManager::Instance->tutContinueButton(); });
    canvas.handlers.add("tutMuteButton", [](const std::string&) { UIManager::Instance->tutMuteButton(); });
}

}  // namespace

void buildGameScreens(Scene& scene) {
    // Both managers are dereferenced unchecked, so they must exist before this function runs.
    UIManager& ui = *UIManager::Instance;
    TowerManager& towers = *TowerManager::Instance;
    auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
    // Generic handlers go in ahead of every layout, so any screen bound below can name them.
    addGenericHandlers(*canvas);

    // Later screens lie above earlier ones.
    bindHud(ui, addScreen(*canvas, "hud.json"), canvas->handlers);
    bindRewardButtons(*canvas);
    bindSkillBar(ui, addScreen(*canvas, "skillbar.json"), canvas->handlers);
    bindModeButtons(scene, *canvas);
    scene.createObject("Gift Panel")
        ->addComponent<GiftPanel>()
        ->bindScreen(addScreen(*canvas, GiftPanel::layoutFile), canvas->handlers);
    bindShopButtons(*canvas);
    bindHeroMenus(towers, *canvas);
    bindModePanels(*canvas);
    bindDefeatScreens(ui, *canvas);
    bindRewardPanels(scene, *canvas);
    bindMainMenu(ui, scene, *canvas);
    bindHeroScreens(scene, *canvas);
    bindShopScreens(scene, *canvas);
    // The tutorial lifts items of every screen below it; the agreement covers even the tutorial.
    scene.createObject("Tutorial")->addComponent<Tutorial>()->bindScreen(addScreen(*canvas, "tutorial.json"), *canvas);
    bindEula(ui, *canvas);

    // A scene without a main camera still gets all its screens, just no taps on the world.
    if (ui.mainCamera) ui.mainCamera->addComponent<WorldTaps>();
    // The three updates come last because the text fields they fill are bound only by the steps
    // above.
    ui.updateResourcePanel();
    ui.updateWavePanel();
    ui.updateSkillPanel();
}

}  // namespace hr
