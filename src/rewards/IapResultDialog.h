#pragma once
// The dialog a grant shows over everything: the reward given (or, from a phone's store, being
// processed or failed), with a button that closes it.

namespace hr {

class UiElement;
class UiHandlers;
class UIManager;

class IapResultDialog {
  public:
    // Binds the dialog's dim and its three states to UIManager's fields.
    static void bindScreen(UIManager& ui, UiElement& screen, UiHandlers& handlers);
};

}  // namespace hr
