#pragma once
// The settings screen, the first page of the main menu's settings tab: the player's name, the
// language, double speed, speedy waves, auto restart, sounds and music, the end-user agreement
// and the game's social pages.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace hr {

class UiElement;
class UiHandlers;
class UiImage;
class UiText;
class UiTextInput;

class SettingsPanel : public Component {
public:
    static inline SettingsPanel* Instance = nullptr;

    // The game's four social pages, set when the game is built.
    static const std::array<std::string_view, 4> socialPages;

    UiTextInput* playerNameField = nullptr;
    UiElement *speedLock = nullptr, *speedBg = nullptr, *speedCheck = nullptr;
    UiElement *speedyLock = nullptr, *speedyBg = nullptr, *speedyCheck = nullptr;
    UiElement* restartCheck = nullptr;
    UiElement* soundCheck = nullptr;
    UiElement* musicCheck = nullptr;
    UiImage* countryImage = nullptr;
    UiText* countryText = nullptr;
    // The flag and the name of each language, in the order of Language.
    std::vector<std::string> listFlags{"flagZh", "flagEn"};
    std::vector<std::string> listLanguages{"中文", "English"};

    SettingsPanel() { Instance = this; }
    ~SettingsPanel() override {
        if (Instance == this) Instance = nullptr;
    }

    // Binds the screen and registers its buttons' handlers; problems are thrown as a UiLoadError.
    void bindScreen(UiElement& screen, UiHandlers& handlers);

    void updatePanel();
    // The name field was edited.
    void updatePlayerName();
    // 0 double speed, 1 auto restart, 2 sounds, 3 music, 4 language, 5 speedy waves.
    void clickedCellButton(int num);
    // 0 to 3: the social pages 1 to 4, in the browser.
    void clickedMediaButton(int num);
};

}  // namespace hr
