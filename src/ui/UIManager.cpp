/*
 * Keeps the one UIManager reachable through Instance and holds its small shared helpers: rarity
 * colours, pool lookup, and opening, closing and restyling of elements. Tutorial calls are passed
 * on to the Tutorial component and do nothing while there is none.
 */
#include "ui/UIManager.h"

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Show.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "rewards/SendMsgAndroidUtil.h"
#include "ui/Tutorial.h"

namespace hr {

UIManager::UIManager() { Instance = this; }

UIManager::~UIManager() {
    if (Instance == this) Instance = nullptr;
}

Color UIManager::rarityColor(int rarity) {
    switch (rarity) {
        case 1: return colorCommon;
        case 2: return colorUncommon;
        case 3: return colorRare;
        case 4: return colorUltra;
        case 5: return colorLegendary;
        case 6: return colorMythic;
        case 7: return colorCelestial;
        // Takes 8 and also any number outside 1 to 7.
        default: return colorExotic;
    }
}

// The object found is not reserved: until the caller activates it, the next call returns the same
// one.
GameObject* UIManager::getPoolObject(const std::vector<GameObject*>& poolList) {
    for (GameObject* o : poolList)
        if (o && !o->activeSelf()) return o;
    return nullptr;
}

void UIManager::checkForNewArtifact() {}
void UIManager::doTutorial() {
    if (Tutorial::Instance) Tutorial::Instance->doTutorial();
}

void UIManager::tutContinueButton() {
    if (Tutorial::Instance) Tutorial::Instance->tutContinueButton();
}

void UIManager::tutMuteButton() {
    if (Tutorial::Instance) Tutorial::Instance->tutMuteButton();
}

void UIManager::clickedOpenButton(UiElement* objToOpen) {
    if (!objToOpen) return;
    objToOpen->setActive(true);
    SendMsgAndroidUtil::ClickOpenUIBtn(objToOpen->name, true);
}

void UIManager::clickedExitButton(UiElement* objToHide) {
    if (objToHide) objToHide->setActive(false);
}

void UIManager::updateButton(UiButton* button, bool enabled, Color color) {
    if (!button) return;
    button->interactable = enabled;
    // A first child that is not a text makes the cast null, and only the colouring is skipped.
    if (auto* label = dynamic_cast<UiText*>(button->child(0))) label->color = color;
}

void UIManager::clickedAcceptEULA() {
    if (GameManager::Instance) GameManager::Instance->hasAcceptedEULA = true;
    show(eulaPanel, false);
}

}  // namespace hr
