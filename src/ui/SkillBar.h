#pragma once
// The skill bar on the game screen: four buttons that fire the power spells equipped in them.

namespace hr {

class UIManager;
class UiElement;
class UiHandlers;

// Binds the skill bar's screen to the screen controller's fields and registers its handler;
// problems are thrown as a UiLoadError.
void bindSkillBar(UIManager& ui, UiElement& screen, UiHandlers& handlers);

}  // namespace hr
