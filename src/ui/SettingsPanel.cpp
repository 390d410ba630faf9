/*
 * Shows and changes the player's settings, which live in GameManager; the panel keeps no copy of
 * them. A click reaches clickedCellButton with the number of its switch, the matching setting is
 * changed, and updatePanel redraws every control from the stored values. The player name takes its
 * own path: from the text field to GameManager, then to the online profile when connected, then
 * into the save.
 */
#include "ui/SettingsPanel.h"

#include <charconv>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/LoginManager.h"
#include "platform/Browser.h"
#include "platform/Show.h"
#include "platform/text/TextCatalog.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiWidgets.h"
#include "ui/LanguagePanel.h"
#include "ui/SoundSwitches.h"

namespace hr {

namespace {

// The highest wave that unlocks the speedy waves switch. Both the drawing and the click test it
// with >=, so 249 is locked and 250 is open.
constexpr int kSpeedyWavesFromWave = 250;
constexpr float kDoubleSpeed = 2.0f;

// A switch that may be locked: locked, only the lock shows; open, the box with its tick.
void showSwitch(UiElement* lock, UiElement* box, UiElement* check, bool unlocked, bool ticked) {
    show(lock, !unlocked);
    show(box, unlocked);
    // The tick needs both conditions, so a setting that is stored as on but still locked shows the
    // lock alone.
    show(check, unlocked && ticked);
}

}  // namespace

// The position in this array is the number a media button passes, so reordering the entries
// changes which page each button opens.
const std::array<std::string_view, 4> SettingsPanel::socialPages{HR_SOCIAL_PAGE_1, HR_SOCIAL_PAGE_2,
                                                                 HR_SOCIAL_PAGE_3, HR_SOCIAL_PAGE_4};

void SettingsPanel::bindScreen(UiElement& screen, UiHandlers& handlers) {
    // The handlers capture `this`, so the panel has to live as long as they can be called. The
    // numbered ones get their argument as text and convert it with intArgument.
    handlers.add("updatePlayerName", [this](const std::string&) { updatePlayerName(); });
    handlers.add("clickedCellButton", [this](const std::string& n) { clickedCellButton(intArgument(n)); });
    handlers.add("clickedMediaButton", [this](const std::string& n) { clickedMediaButton(intArgument(n)); });
    UiBinder b(screen, handlers);
    playerNameField = b.bind<UiTextInput>("playerNameField");
    speedLock = b.bind<UiElement>("speedLock");
    speedBg = b.bind<UiElement>("speedBg");
    speedCheck = b.bind<UiElement>("speedCheck");
    speedyLock = b.bind<UiElement>("speedyLock");
    speedyBg = b.bind<UiElement>("speedyBg");
    speedyCheck = b.bind<UiElement>("speedyCheck");
    restartCheck = b.bind<UiElement>("restartCheck");
    soundCheck = b.bind<UiElement>("soundCheck");
    musicCheck = b.bind<UiElement>("musicCheck");
    countryImage = b.bind<UiImage>("countryImage");
    countryText = b.bind<UiText>("countryText");
    b.finish();
}

void SettingsPanel::updatePanel() {
    const GameManager* g = GameManager::Instance;
    // bindScreen fills all the element fields together, so testing the name field stands for
    // testing them all; before binding, the call does nothing.
    if (!g || !playerNameField) return;
    playerNameField->text = g->playerName;
    // Comparing floats for equality works here because clickedCellButton assigns the same
    // constant; any other speed shows no tick.
    showSwitch(speedLock, speedBg, speedCheck, g->iap2xGameSpeed, g->settings2xSpeed == kDoubleSpeed);
    showSwitch(speedyLock, speedyBg, speedyCheck, g->statHighestWave >= kSpeedyWavesFromWave,
               g->settingsSpeedyWaves);
    show(restartCheck, g->settingsAutoRestart);
    show(soundCheck, g->settingsSounds);
    show(musicCheck, g->settingsMusic);
    // The language shown is the one the game is shown in (the choice is kept on the device).
    const size_t language = TextCatalog::instance().language() == Language::English ? 1 : 0;
    // English uses entry 1 of both lists and any other language entry 0, so the flags and names
    // must keep that order. A list that is too short leaves its element unchanged.
    if (language < listFlags.size()) countryImage->sprite = listFlags[language];
    if (language < listLanguages.size()) countryText->text = listLanguages[language];
}

void SettingsPanel::updatePlayerName() {
    GameManager* g = GameManager::Instance;
    if (!g || !playerNameField) return;
    // The default is written back into the field as well, so the name shown and the name stored
    // stay the same.
    if (playerNameField->text.empty()) playerNameField->text = "NewPlayer";
    g->playerName = playerNameField->text;
    // Only the online name needs a connection; the local save below happens either way.
    if (LoginManager::Instance && LoginManager::Instance->isConnectedPlayfab && DataManager::Instance)
        DataManager::Instance->updatePlayfabDisplayName(g->playerName);
    if (DataManager::Instance) DataManager::Instance->saveData(false);
}

// An unknown number changes nothing, and every path past the null check ends in a redraw, so a
// refused click leaves the controls matching the stored settings.
void SettingsPanel::clickedCellButton(int num) {
    GameManager* g = GameManager::Instance;
    if (!g) return;
    switch (num) {
        case 0:
            // The lock is tested again on the click, not only when drawing, so the speed cannot
            // change without the unlock.
            if (!g->iap2xGameSpeed) break;
            // Any speed other than the normal one goes back to normal, so the switch only ever
            // sets one of two values.
            g->settings2xSpeed = g->settings2xSpeed == GameManager::normalGameSpeed ? kDoubleSpeed
                                                                                  : GameManager::normalGameSpeed;
            break;
        case 1: g->settingsAutoRestart = !g->settingsAutoRestart; break;
        case 2: setSoundsOn(!g->settingsSounds); break;
        case 3: setMusicOn(!g->settingsMusic); break;
        case 4:
            if (LanguagePanel::Instance) LanguagePanel::Instance->open();
            break;
        case 5:
            if (g->statHighestWave >= kSpeedyWavesFromWave) g->settingsSpeedyWaves = !g->settingsSpeedyWaves;
            break;
        default: break;
    }
    updatePanel();
}

void SettingsPanel::clickedMediaButton(int num) {
    // With four pages the valid numbers are 0 to 3. Negatives must be refused before the cast to
    // size_t, which would turn -1 into a huge index.
    if (num < 0 || num >= static_cast<int>(socialPages.size())) return;
    Browser::openUrl(socialPages[static_cast<size_t>(num)]);
}

}  // namespace hr
