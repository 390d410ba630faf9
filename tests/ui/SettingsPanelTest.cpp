// The settings screen through its buttons: the name field, the six switches with their locks,
// the language panel and the social pages; and what of it a restart keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveTestRecords.h"
#include "core/SaveText.h"
#include "platform/Audio.h"
#include "platform/Browser.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PreferencesStore.h"
#include "platform/text/TextCatalog.h"
#include "platform/ui/UiCanvas.h"
#include "support/GameFixture.h"
#include "ui/LaunchedGame.h"
#include "ui/MainMenu.h"
#include "ui/MusicManager.h"
#include "ui/SettingsPanel.h"
#include "ui/SoundManager.h"

namespace hr {
namespace {

class SettingsScreen : public GameFixture {
protected:
    // The catalog is one shared instance, so the language is fixed before the screen is opened and
    // its texts are checked. Each test then begins on the settings page.
    void SetUp() override {
        GameFixture::SetUp();
        TextCatalog::instance().setLanguage(Language::Chinese);
        press("tut1MainMenuButton");
        press("settingsMenuButton");
    }
    // An opener set by a test may refer to that test's local variables, so it is dropped here. The
    // language is put back as well, because the catalog outlives the fixture.
    void TearDown() override {
        Browser::setOpener({});
        TextCatalog::instance().setLanguage(Language::Chinese);
        GameFixture::TearDown();
    }
    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    UiElement& element(std::string_view name) { return *canvas().find(name); }
    bool onScreen(std::string_view name) { return element(name).activeInHierarchy(); }
    // Clicks where the element is drawn, and only if it is showing. A failure ends this helper,
    // not the test that called it.
    void press(std::string_view name) {
        ASSERT_TRUE(element(name).activeInHierarchy()) << name << " is not on screen";
        canvas().click(element(name).rect().center());
    }
    // Types `text` into the name field as a player does and ends the edit.
    void typeName(const std::string& text) {
        press("playerNameField");
        auto& field = static_cast<UiTextInput&>(element("playerNameField"));
        // Typing goes to the field object directly, so this is what proves that the press really
        // gave it the focus.
        ASSERT_TRUE(field.isFocused());
        while (!field.text.empty()) field.backspace();
        field.type(text);
        // The tests read the player's name only after this, since ending the edit is what hands
        // over the text.
        canvas().endEdit();
    }
};

// The name is set behind the screen's back, so the test leaves the page and returns to have the
// field filled again. An empty entry is replaced in both places, the game's name and the field
// itself.
TEST_F(SettingsScreen, TheNameIsTheFieldsAndAnEmptyOneIsNewPlayer) {
    game().playerName = "Ann";
    press("faqButton");
    press("settingsButton");
    EXPECT_EQ(static_cast<UiTextInput&>(element("playerNameField")).text, "Ann") << "filled when shown";
    typeName("Road Runner");
    EXPECT_EQ(game().playerName, "Road Runner");
    typeName("");
    EXPECT_EQ(game().playerName, "NewPlayer");
    EXPECT_EQ(static_cast<UiTextInput&>(element("playerNameField")).text, "NewPlayer");
}

// Relies on sounds and music being on at the start: the first press of each cell has to turn it
// off.
TEST_F(SettingsScreen, TheSwitchesFlipTheirSettingsAndTheirPlayers) {
    GameManager& g = game();
    g.settingsAutoRestart = false;
    press("restartCell");
    EXPECT_TRUE(g.settingsAutoRestart);
    EXPECT_TRUE(onScreen("restartCheck"));
    press("restartCell");
    EXPECT_FALSE(g.settingsAutoRestart);
    EXPECT_FALSE(onScreen("restartCheck"));

    press("soundCell");
    EXPECT_FALSE(g.settingsSounds);
    EXPECT_FALSE(SoundManager::Instance->audioSource.enabled());
    EXPECT_FALSE(onScreen("soundCheck"));
    press("musicCell");
    EXPECT_FALSE(g.settingsMusic);
    EXPECT_FALSE(MusicManager::Instance->audioSource.enabled());
    // Earlier presses may have played sounds, so counting starts afresh once both switches are
    // off. The song count further down runs from here too.
    Audio::resetCounts();
    SoundManager::Instance->playCoin();
    EXPECT_EQ(Audio::effectsPlayed(), 0) << "sounds off: no clip";
    press("soundCell");
    press("musicCell");
    // With no songs in the list there is nothing to start, so the expected count is then 0.
    EXPECT_EQ(Audio::songsPlayed(), MusicManager::Instance->listAllSongs.empty() ? 0 : 1) << "music on: a song starts";
    EXPECT_TRUE(g.settingsSounds && g.settingsMusic);
    EXPECT_TRUE(SoundManager::Instance->audioSource.enabled() && MusicManager::Instance->audioSource.enabled());
    EXPECT_TRUE(onScreen("soundCheck") && onScreen("musicCheck"));
}

TEST_F(SettingsScreen, DoubleSpeedNeedsItsPerkAndSpeedyWavesWaveTwoHundredFifty) {
    GameManager& g = game();
    g.iap2xGameSpeed = false;
    g.settings2xSpeed = GameManager::normalGameSpeed;
    // One wave short of the limit; the second half uses exactly 250 to pin the boundary.
    g.statHighestWave = 249;
    // The fields above were changed after the page was shown, so it is shown again to bring locks
    // and checks up to date.
    press("settingsButton");
    EXPECT_TRUE(onScreen("speedLock"));
    EXPECT_FALSE(onScreen("speedCheck"));
    EXPECT_TRUE(onScreen("speedyLock"));
    // Both cells are still on screen and can be pressed while locked; the press just must not
    // change the setting.
    press("speedCell");
    press("speedyCell");
    EXPECT_EQ(g.settings2xSpeed, GameManager::normalGameSpeed) << "no perk, no change";
    EXPECT_FALSE(g.settingsSpeedyWaves);

    g.iap2xGameSpeed = true;
    g.statHighestWave = 250;
    g.settings2xSpeed = 1.0f;  // any speed but the normal one comes back to it
    // The cell does not simply alternate between two values: from 1.0 the first press gives the
    // normal speed, and only the next one gives 2.0.
    press("speedCell");
    EXPECT_EQ(g.settings2xSpeed, GameManager::normalGameSpeed);
    EXPECT_FALSE(onScreen("speedCheck"));
    press("speedCell");
    EXPECT_EQ(g.settings2xSpeed, 2.0f);
    EXPECT_FALSE(onScreen("speedLock"));
    EXPECT_TRUE(onScreen("speedCheck"));
    press("speedyCell");
    EXPECT_TRUE(g.settingsSpeedyWaves);
    EXPECT_TRUE(onScreen("speedyCheck"));
}

// The current language is green in the list and the other one grey. Choosing a language closes the
// panel and updates the name and flag on the settings page, while the close button leaves the
// language as it was.
TEST_F(SettingsScreen, TheLanguagePanelListsBothLanguagesAndSwitches) {
    EXPECT_EQ(static_cast<UiText&>(element("countryText")).text, "中文");
    press("languageCell");
    ASSERT_TRUE(onScreen("languagePanel"));
    EXPECT_EQ(static_cast<UiText&>(element("languageChineseText")).color, UIManager::colorGreen);
    EXPECT_EQ(static_cast<UiText&>(element("languageEnglishText")).color, UIManager::colorGreyLight);
    press("languageEnglish");
    EXPECT_EQ(TextCatalog::instance().language(), Language::English);
    EXPECT_FALSE(onScreen("languagePanel"));
    EXPECT_EQ(static_cast<UiText&>(element("countryText")).text, "English");
    EXPECT_EQ(static_cast<UiImage&>(element("countryImage")).sprite, "flagEn");
    press("languageCell");
    EXPECT_EQ(static_cast<UiText&>(element("languageEnglishText")).color, UIManager::colorGreen);
    press("languageCloseButton");
    EXPECT_FALSE(onScreen("languagePanel"));
    EXPECT_EQ(TextCatalog::instance().language(), Language::English) << "closing changes nothing";
}

TEST_F(SettingsScreen, TheMediaButtonsOpenTheFourSocialPages) {
    std::vector<std::string> opened;
    // Takes the place of the real browser, so the addresses are collected and nothing is opened.
    // Returning true reports success to the caller.
    Browser::setOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    for (const char* b : {"mediaButton1", "mediaButton2", "mediaButton3", "mediaButton4"}) press(b);
    ASSERT_EQ(opened.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(opened[i], SettingsPanel::socialPages[i]);
    // The refusal must come before the opener is called, which is why the count is checked once
    // more and stays at four.
    EXPECT_FALSE(Browser::openUrl("file:///etc/passwd")) << "only web pages";
    EXPECT_EQ(opened.size(), 4u);
}

// ---- Across a restart ----

class SettingsRestart : public LaunchedGame {
protected:
    // The language is reset here too, as taking down the scenes does not touch the shared catalog.
    void TearDown() override {
        TextCatalog::instance().setLanguage(Language::Chinese);
        LaunchedGame::TearDown();
    }
};

TEST_F(SettingsRestart, TheSwitchesAndTheLanguageSurviveARestart) {
    {
        // Puts a finished save in the folder before the first launch. The inner scope ends the
        // store's life before the game opens the same folder.
        PreferencesStore store(folder);
        store.setString(DataManager::userDataKey, encodeSaveText(saveRecordJsonForTests()));
        ASSERT_TRUE(store.save());
    }
    launch("GameScene");
    // Whatever language the launch left, the test goes on from Chinese, so that choosing English
    // is a real change.
    TextCatalog::instance().setLanguage(Language::Chinese);
    GameManager& g = *GameManager::Instance;
    // Copied before the taps, because the test expects the opposite of each value, whatever the
    // save holds. The manager is looked up again after the restart, since the scenes are rebuilt
    // and the old reference must not be used.
    const bool autoRestart = g.settingsAutoRestart, sounds = g.settingsSounds, music = g.settingsMusic;
    // Accepting the agreement comes first, and the last check of the test depends on it having
    // been saved.
    tap("acceptEulaButton");
    tap("tut1MainMenuButton");
    tap("settingsMenuButton");
    tap("restartCell");
    tap("soundCell");
    tap("musicCell");
    tap("languageCell");
    tap("languageEnglish");
    ASSERT_EQ(TextCatalog::instance().language(), Language::English);

    TextCatalog::instance().setLanguage(Language::Chinese);  // what a new process starts from
    restart("GameScene");
    const GameManager& after = *GameManager::Instance;
    EXPECT_EQ(after.settingsAutoRestart, !autoRestart);
    EXPECT_EQ(after.settingsSounds, !sounds);
    EXPECT_EQ(after.settingsMusic, !music);
    EXPECT_EQ(TextCatalog::instance().language(), Language::English);
    EXPECT_FALSE(find("eulaPanel")->activeSelf()) << "accepted once";
}

}  // namespace
}  // namespace hr
