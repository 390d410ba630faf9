#pragma once
// The language panel, opened from the settings: one button per language (中文, English); a tap
// shows the game in that language from the next frame on and keeps the choice on the device.

#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiText;

class LanguagePanel : public Component {
public:
    static inline LanguagePanel* Instance = nullptr;

    UiElement* languagePanel = nullptr;
    std::vector<UiText*> listLanguageButtonTexts;  // in the order of Language

    LanguagePanel() { Instance = this; }
    ~LanguagePanel() override {
        if (Instance == this) Instance = nullptr;
    }

    void bindScreen(UiElement& screen, UiHandlers& handlers);

    // Shows the panel with the language in use picked out.
    void open();
    // `num` is a Language: 0 Chinese, 1 English.
    void clickedLanguageButton(int num);

private:
    void highlight();
};

}  // namespace hr
