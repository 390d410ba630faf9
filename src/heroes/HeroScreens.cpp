/*
 * Loads the layouts of the hero screens and joins each to the component that drives it. The two
 * pages get a scene object of their own, while the results and the information sheet use objects
 * TowerManager already holds. TowerManager and those two objects must exist before this runs, and
 * so must the heroes in its rarity pools, since binding the results panel reads their pictures.
 */
#include "heroes/HeroScreens.h"

#include "combat/TowerManager.h"
#include "core/Content.h"
#include "heroes/NewTowersPanel.h"
#include "heroes/TowerInfoMenu.h"
#include "heroes/TowerUnlockMenu.h"
#include "heroes/ViewHeroesPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElementLink.h"
#include "platform/ui/UiLoader.h"
#include "ui/UIManager.h"

namespace hr {

namespace {

std::unique_ptr<UiElement> load(const char* file) {
    return loadUiLayoutFile(contentDir() / "ui" / file);
}

// Into the main menu's page `pageName` when there is one, else on the canvas, hidden.
UiElement& addPage(UiCanvas& canvas, const char* pageName, const char* file) {
    // A page inside the menu is not hidden here, as the menu's page around it governs when it is
    // seen; only a free-standing screen starts hidden.
    if (UiElement* page = canvas.find(pageName)) return page->addChild(load(file));
    UiElement& screen = canvas.addScreen(load(file));
    screen.setActive(false);
    return screen;
}

// Ties the element to the object, so code that switches the object on or off needs no knowledge of
// the layout.
void showWith(GameObject* object, UiElement* element) {
    object->addComponent<UiElementLink>()->link(element);
}

}  // namespace

void bindHeroScreens(Scene& scene, UiCanvas& canvas) {
    TowerManager& towers = *TowerManager::Instance;
    GameObject* pages = scene.createObject("Hero Pages");
    pages->addComponent<TowerUnlockMenu>()->bindScreen(addPage(canvas, "heroUnlockPanel", "heroUnlock.json"),
                                                       canvas.handlers);
    pages->addComponent<ViewHeroesPanel>()->bindScreen(addPage(canvas, "heroViewPanel", "heroroster.json"),
                                                       canvas.handlers);

    UiElement& results = canvas.addScreen(load("newheroes.json"));
    towers.newTowersPanel->addComponent<NewTowersPanel>()->bindScreen(results, canvas.handlers);
    showWith(towers.newTowersPanel, &results);

    // Added after the results, so the sheet lies above them.
    UiElement& sheet = canvas.addScreen(load("heroinfo.json"));
    towers.infoTowerMenu->addComponent<TowerInfoMenu>()->bindScreen(sheet, canvas.handlers);
    showWith(towers.infoTowerMenu, &sheet);
}

}  // namespace hr
