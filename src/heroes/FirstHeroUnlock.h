#pragma once
// A new player's first hero, unlocked for free on the heroes' unlock page while the tutorial asks
// for it: a cell with one button, then the hero won. The pulls of the unlock screen take this
// page over once they are built; until then this is the tutorial's one guided unlock.

#include "platform/scene/Component.h"

namespace hr {

class Tower;
class UiElement;
class UiHandlers;
class UiImage;
class UiText;

class FirstHeroUnlock : public Component {
public:
    UiElement* cellParent = nullptr;
    UiElement* resultPanel = nullptr;
    UiImage* iconImage = nullptr;
    UiText* nameText = nullptr;
    UiText* rarityText = nullptr;

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // The cell's button: unlocks the first common hero not owned yet and shows it.
    void clickedFirstUnlock();
    // The result's button: back to the battlefield, where the tutorial goes on.
    void clickedFirstUnlockContinue();

    // The hero the first unlock gives: the first common hero not owned yet (the first common
    // hero when every one is owned).
    static Tower* heroToUnlock();

    // The cell is offered only while the tutorial waits for it.
    void update() override;
};

}  // namespace hr
