// The game's shell rendered offscreen as a player sees it: the main menu on every page, the
// settings in both languages, each step of the tutorial and the full defeat screen. The PNGs go
// to the build folder (tests/sdl/screenshots/shell-*.png); each shot is also checked for what
// must be there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/DataManager.h"
#include "platform/Input.h"
#include "platform/scene/Camera.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/text/TextCatalog.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidgets.h"
#include "sdl/PixelColor.h"
#include "support/GameFixture.h"
#include "support/TextCoverage.h"
#include "ui/MainMenu.h"
#include "ui/Tutorial.h"

namespace hr {
namespace {

// Plays through the shell's screens in the running game scene and checks a few pixels of each
// picture. A test sets the game's state, moves on with press() or tapWorld(), and calls shoot(),
// which draws the scene as it stands without advancing it. The offscreen target has the canvas's
// size of 1280 x 720, so an element's rect gives pixel positions directly. Most samples are taken
// from rects read at that moment, which lets them follow the layout when it moves.
const std::filesystem::path kOut = HR_TEST_OUTPUT_DIR;

bool near(Color a, Color b, float tolerance = 8.0f) {
    return testsupport::nearColor(a, b, tolerance);
}

class ShellScreens : public GameFixture {
  protected:
    // The values are set before updateResourcePanel, which brings the panel up to date with them.
    void SetUp() override {
        GameFixture::SetUp();
        renderer = std::make_unique<Renderer>(target.renderer(), fonts);
        game().resGold = 12345;
        game().resBps = 230;
        ui().updateResourcePanel();
    }
    void TearDown() override {
        // The text catalogue is shared beyond the fixture and a test may end in English, so it is
        // put back to Chinese for whatever runs next.
        testsupport::useShippedCatalogue(Language::Chinese);
        GameFixture::TearDown();
    }
    // Shows the shell in `language`; in English every text of it must have its English form.
    void useLanguage(Language language) {
        testsupport::useShippedCatalogue(language);
        if (language != Language::English) return;
        for (const char* screen :
             {"mainMenu", "languagePanel", "eulaPanel", "tutorialScreen", "defeatScreens"}) {
            // The five screens are searched by name whether or not they are open, so texts on
            // closed screens are checked too.
            const auto missing = testsupport::textsWithoutEnglish(element(screen));
            EXPECT_TRUE(missing.empty())
                << screen << ": " << missing.size()
                << " texts without English, the first: " << (missing.empty() ? "" : missing.front());
        }
    }

    UiCanvas& canvas() { return *scene->findComponent<UiCanvas>(); }
    UiElement& element(std::string_view name) {
        UiElement* e = canvas().find(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    // Clicks the middle of an element as a player would. An element that is not showing counts as
    // a failure, and the frame afterwards lets the game act on the click before the next step
    // looks at the screen.
    void press(std::string_view name) {
        ASSERT_TRUE(element(name).activeInHierarchy()) << name << " is not on screen";
        canvas().click(element(name).rect().center());
        frame();
    }
    // Projects the world point and taps there through the fixture's tap, not through the canvas's
    // click as press() does, because the target is in the world and not a UI element.
    void tapWorld(Vec3 world) {
        Vec3 s = Camera::main->worldToScreenPoint(world);
        tap({s.x, s.y});
    }

    PngImage shoot(const std::string& file) {
        std::filesystem::path png = kOut / ("shell-" + file + ".png");
        // Removes the picture of an earlier run, so that the one loaded below can only come from
        // this shot.
        std::filesystem::remove(png);
        Scene* scenes[] = {scene.get()};
        renderer->drawFrame(scenes, scene->time());
        target.savePng(png);
        return PngImage::load(png);
    }
    // The colour the shot shows a little inside `e`'s top-left corner.
    static Color inside(const PngImage& image, const UiElement& e) {
        UiRect r = e.rect();
        return image.at(static_cast<int>(r.x + 14), static_cast<int>(r.y + 14));
    }

    // Building leaves the upgrade menu open on the last hero built.
    void closeMenus() {
        // The selections are cleared before updateRangeCircle, so the circle is worked out with no
        // tower selected.
        towers().upgradeTowerMenu->setActive(false);
        towers().activePlacement = nullptr;
        towers().activeTower = nullptr;
        towers().updateRangeCircle();
    }

    // The order of these members matters: the session comes first and outlives the fonts and the
    // target. The renderer, built from both of them in SetUp, is declared last and so destroyed
    // first.
    SdlSession sdl{SdlSession::Video::Offscreen};
    Fonts fonts{findCjkFont()};
    OffscreenTarget target{1280, 720};
    std::unique_ptr<Renderer> renderer;
};

TEST_F(ShellScreens, TheMainMenuOnEveryPage) {
    place(111, 2);
    closeMenus();
    run(1.0f);
    // Only the menu is drawn while it hides the whole battlefield.
    std::vector<UiCanvas*> canvases = UiCanvas::canvasesInOrder();
    const UiRect area{0, 0, 1280, 720};
    // With the menu closed no element counts as covering the full area; once it is open the answer
    // must be the main menu itself. This pair checks the decision to skip the battlefield, which a
    // screenshot alone would not show.
    EXPECT_EQ(UiRenderer::coverFor(canvases, area), nullptr);
    press("tut1MainMenuButton");
    EXPECT_EQ(UiRenderer::coverFor(canvases, area), &element("mainMenu"));
    const Color pageColor = Color::fromBytes(0x25, 0x2B, 0x3D);
    struct Page {
        const char* header;
        const char* tab;
        const char* page;
    };
    // Each row gives the header button, the tab under it and the panel that the tab opens. Rows
    // that share a header press it again, so no row relies on the one before it.
    for (const Page& p : {Page{"heroMenuButton", "heroButtonUnlock", "heroUnlockPanel"},
                          Page{"heroMenuButton", "heroButtonView", "heroViewPanel"},
                          Page{"researchMenuButton", "researchButton", "researchPanel"},
                          Page{"researchMenuButton", "runestonesButton", "runestonesPanel"},
                          Page{"researchMenuButton", "treeButton", "treePanel"},
                          Page{"collectionsMenuButton", "artifactsButton", "artifactsPanel"},
                          Page{"collectionsMenuButton", "cardsButton", "cardsPanel"},
                          Page{"challengesMenuButton", "achievementsButton", "achievementsPanel"},
                          Page{"challengesMenuButton", "missionsButton", "missionsPanel"},
                          Page{"settingsMenuButton", "settingsButton", "settingsPanel"},
                          Page{"settingsMenuButton", "faqButton", "faqPanel"},
                          Page{"settingsMenuButton", "changeLogButton", "changeLogPanel"}}) {
        // The header goes first because press() requires the tab to be on screen already.
        press(p.header);
        press(p.tab);
        PngImage image = shoot(std::string("menu-") + p.page);
        // A page that no other screen fills shows its frame.
        if (element(p.page).children().size() == 1) {
            EXPECT_TRUE(near(inside(image, element(p.page)), pageColor)) << p.page;
        }
        // The rect is read after the presses, so the sample follows the marker to the chosen
        // header. It is taken 2 pixels in from the left edge at half height.
        UiRect marker = element("mainMenuButtonSelectedBg").rect();
        EXPECT_TRUE(near(image.at(static_cast<int>(marker.x + 2), static_cast<int>(marker.center().y)),
                         Color::fromBytes(0x7C, 0xC2, 0x43)))
            << "the header's marker, " << p.page;
    }
}

TEST_F(ShellScreens, TheSettingsInBothLanguages) {
    // These values are in place before the menu opens. The auto-restart setting is the one the
    // tick's colour is checked against below.
    game().playerName = "Road Runner";
    game().statHighestWave = 300;
    game().settingsAutoRestart = true;
    press("tut1MainMenuButton");
    press("settingsMenuButton");
    // English comes last, so the catalogue is still English after the loop; this is why the
    // licence picture at the end is named "eula-en".
    for (Language language : {Language::Chinese, Language::English}) {
        useLanguage(language);
        const std::string code(languageCode(language));
        // The pass before ended on the change log, so the settings page has to be chosen again
        // before it is shot.
        press("settingsButton");
        PngImage image = shoot("settings-" + code);
        EXPECT_TRUE(near(inside(image, element("playerNameField")), Color::fromBytes(0xEF, 0xE6, 0xD0)));
        UiRect tick = element("restartCheck").rect();
        EXPECT_TRUE(near(image.at(static_cast<int>(tick.center().x), static_cast<int>(tick.center().y)),
                         Color::fromBytes(0x5C, 0xD6, 0x5C)))
            << "auto restart is ticked";
        press("languageCell");
        shoot("language-" + code);
        // The language panel is closed again before the next tabs are pressed and shot.
        press("languageCloseButton");
        press("faqButton");
        shoot("faq-" + code);
        press("changeLogButton");
        shoot("changelog-" + code);
    }
    press("settingsButton");
    press("eulaButton");
    shoot("eula-en");
}

// Every step of the tutorial, reached by the taps it asks for.
TEST_F(ShellScreens, EachStepOfTheTutorial) {
    // The step number is set before doTutorial, so that the tutorial begins at step 1 whatever the
    // fixture left there.
    DataManager::Instance->onTutNum = 1;
    ui().doTutorial();
    run(0.5f);
    auto shootStep = [&](const std::string& name) { return shoot("tutorial-" + name); };
    PngImage one = shootStep("1");
    UiRect menuButton = element("tut1MainMenuButton").rect();
    // Taken 8 pixels in from the left edge at half height. The expected value is the button's full
    // colour, so a dimming layer drawn over it would fail the check.
    EXPECT_TRUE(near(one.at(static_cast<int>(menuButton.x + 8), static_cast<int>(menuButton.center().y)),
                     Color::fromBytes(0x2E, 0x35, 0x46)))
        << "the menu button shows undimmed";
    press("tut1MainMenuButton");
    shootStep("2");
    press("buttonUnlock1");
    // Gives the result time to play out; closeResultsButton must be showing by the end of it, or
    // the press below fails.
    run(4.0f);
    shootStep("2-result");
    press("closeResultsButton");
    run(0.2f);
    shootStep("3");
    // Step 3 asks for a tap on the battlefield, so the placement's world position is used instead
    // of a named element.
    tapWorld(towers().listPlacementsDungeon[1]->transform().position());
    shootStep("4");
    UiElement* cell = Tutorial::Instance->tut4HeroCell;
    ASSERT_NE(cell, nullptr);
    // The build button is looked up inside the tutorial's own cell, since press() would search the
    // whole canvas for that name.
    canvas().click(cell->find("buildButton")->rect().center());
    frame();
    shootStep("5");
    press("upgradeButton");
    // Steps 6 to 9 each go on by their own button, with a name built from the number, such as
    // "tut6PanelContinue". The button of step 9 must leave the tutorial finished.
    for (int s = 6; s <= 9; ++s) {
        shootStep(std::to_string(s));
        press("tut" + std::to_string(s) + "PanelContinue");
    }
    ASSERT_EQ(DataManager::Instance->onTutNum, DataManager::tutorialFinished);
    run(1.0f);
    shootStep("done");
}

TEST_F(ShellScreens, TheFullDefeatScreen) {
    place(111, 2);
    place(211, 3);
    // Wave 41 against a highest of 40 is set before updateWavePanel, so the panel shows these
    // numbers.
    game().onWaveNum = 41;
    game().statHighestWave = 40;
    game().artNextLvl = 60;
    ui().updateWavePanel();
    closeMenus();
    run(1.0f);
    for (bool autoRestart : {true, false}) {
        // Set before the panel is activated, so the panel opens with this choice already made;
        // restartActivePanel must then be on or off to match.
        game().settingsAutoRestart = autoRestart;
        ui().defeatPanel->setActive(true);
        run(3.05f);
        PngImage image = shoot(autoRestart ? "defeat-auto-restart" : "defeat");
        EXPECT_EQ(element("restartActivePanel").activeSelf(), autoRestart);
        UiRect box = element("defeatBox").rect();
        // Sampled 12 pixels in from the left edge at half height, with a tolerance of 16, twice
        // the default of near().
        EXPECT_TRUE(near(image.at(static_cast<int>(box.x + 12), static_cast<int>(box.y + box.height / 2)),
                         Color::fromBytes(0x1B, 0x20, 0x30), 16.0f));
        // Hidden again so that the second pass opens the panel anew, now without auto restart.
        ui().defeatPanel->setActive(false);
    }
}

}  // namespace
}  // namespace hr
