#include "ui/ScreenBindings.h"

#include <string>

#include "combat/TowerManager.h"
#include "core/Content.h"
#include "heroes/TowerBuildMenu.h"
#include "heroes/TowerUpgradeMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElementLink.h"
#include "platform/ui/UiLoader.h"
#include "progression/ResearchPanel.h"
#include "ui/DefeatPanel.h"
#include "ui/ScreenFade.h"
#include "ui/SkillBar.h"
#include "ui/UIManager.h"
#include "ui/WorldTaps.h"

namespace hr {

namespace {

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

void bindHeroMenus(TowerManager& towers, UiCanvas& canvas) {
    UiElement& build = addScreen(canvas, "buildmenu.json");
    towers.buildTowerMenu->addComponent<TowerBuildMenu>()->bindScreen(build, canvas.handlers);
    showWith(towers.buildTowerMenu, &build);

    UiElement& upgrade = addScreen(canvas, "upgrademenu.json");
    towers.upgradeTowerMenu->getComponent<TowerUpgradeMenu>()->bindScreen(upgrade, canvas.handlers);
    showWith(towers.upgradeTowerMenu, &upgrade);
}

void bindDefeatScreens(UIManager& ui, UiCanvas& canvas) {
    UiElement& screen = addScreen(canvas, "defeat.json");
    ui.defeatPanel->addComponent<DefeatPanel>()->bindScreen(screen, canvas.handlers,
                                                            *ui.defeatNewPlayerPanel);
    UiBinder b(screen, canvas.handlers);
    UiElement* defeat = b.bind<UiElement>("defeatPanel");
    UiElement* newPlayer = b.bind<UiElement>("defeatNewPlayerPanel");
    UiImage* whiteFade = b.bind<UiImage>("prestigeWhiteBg");
    b.finish();
    showWith(ui.defeatPanel, defeat);
    showWith(ui.defeatNewPlayerPanel, newPlayer);
    ui.prestigeWhiteBg->addComponent<ScreenFade>()->image = whiteFade;
    showWith(ui.prestigeWhiteBg, whiteFade);
}

// The research screen: on the main menu's research page when there is one, otherwise a screen of
// its own, shown while the main menu is.
void bindResearchScreen(Scene& scene, UIManager& ui, UiCanvas& canvas) {
    auto layout = loadUiLayoutFile(contentDir() / "ui" / "research.json");
    UiElement* page = canvas.find("researchPanel");
    UiElement& screen = page ? page->addChild(std::move(layout)) : canvas.addScreen(std::move(layout));
    scene.createObject("Research Panel")->addComponent<ResearchPanel>()->bindScreen(screen, canvas.handlers);
    if (!page) showWith(ui.mainMenu, &screen);
}

}  // namespace

void buildGameScreens(Scene& scene) {
    UIManager& ui = *UIManager::Instance;
    TowerManager& towers = *TowerManager::Instance;
    auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
    canvas->handlers.add("clickedExitButton",
                         [](const std::string&) { TowerManager::Instance->clickedExitButton(); });

    // Later screens lie above earlier ones.
    bindHud(ui, addScreen(*canvas, "hud.json"), canvas->handlers);
    bindSkillBar(ui, addScreen(*canvas, "skillbar.json"), canvas->handlers);
    bindHeroMenus(towers, *canvas);
    bindDefeatScreens(ui, *canvas);
    bindResearchScreen(scene, ui, *canvas);

    if (ui.mainCamera) ui.mainCamera->addComponent<WorldTaps>();
    ui.updateResourcePanel();
    ui.updateWavePanel();
    ui.updateSkillPanel();
}

}  // namespace hr
