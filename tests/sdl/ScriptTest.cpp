// Scripts: what they may say, and playing one on a scene as a player would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/ScriptRunner.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

using ::testing::HasSubstr;

// Checks scripts in two stages, parsing and playing. Each bad line is placed in an otherwise good
// script, and parseScript must refuse it with a ScriptError whose text contains the given reason.
// The other tests play scripts with runScript on a scene holding one visible and one hidden
// button. There an InputProbe counts what reaches the game on each frame and a "start" handler
// records the clicks, and both are compared with the returned ScriptOutcome.
struct BadLine {
    const char* line;
    const char* why;
};

class BadScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, StopBeforeRunningAndNameTheLine) {
    // A comment, a blank line and a valid command come first, so the bad line is the fourth. The
    // expected "review.txt:4: " therefore also proves that comments and blank lines are counted.
    std::string script = "# warm up\n\nwait 1\n" + std::string(GetParam().line) + "\nquit\n";
    try {
        parseScript(script, "review.txt");
        // Reached only when parseScript did not throw; without it an accepted bad line would pass
        // the test unnoticed.
        FAIL() << "accepted: " << GetParam().line;
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.what(), HasSubstr("review.txt:4: "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().why));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScripts,
    ::testing::Values(BadLine{"jump 3", "unknown command \"jump\""}, BadLine{"wait", "takes 1 argument"},
                      BadLine{"wait -1", "seconds must be"}, BadLine{"wait soon", "seconds must be"},
                      BadLine{"frames 2.5", "whole number"}, BadLine{"tap 10", "takes 2 argument"},
                      BadLine{"tap 10 x", "canvas pixels"}, BadLine{"key enter", "the only key is escape"},
                      BadLine{"screenshot shot.jpg", ".png"}, BadLine{"quit now", "takes 0 argument"},
                      BadLine{"wait-for", "takes a name"}, BadLine{"wait-for a 1 2", "takes a name"},
                      BadLine{"wait-for skipButton 0", "seconds must be"}));

// Counts what the game sees of the script; shows `late` after some frames, as a loading screen
// gives way; quits at the back key when told to, as the game's last screen does.
class InputProbe : public Component {
public:
    int frames = 0, backs = 0, worldTaps = 0;
    UiElement* late = nullptr;
    // The frame count starts at 1 in the first update, so -1 never matches and the late element
    // stays hidden unless a test sets a frame.
    int showLateAt = -1;
    bool quitOnBack = false;
    void update() override {
        ++frames;
        if (late && frames == showLateAt) late->setActive(true);
        if (Input::backPressed()) ++backs;
        if (Input::backPressed() && quitOnBack) Application::quit();
        // Counts only the frame in which a press begins, and only when the pointer is not over the
        // UI, so a click on a button leaves this count alone.
        if (Input::pointerPhase() == Input::Phase::Began && !Input::isPointerOverUi()) ++worldTaps;
    }
};

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder fills in the fixture's probe pointer while the scene loads, so tests may use
        // the probe once SetUp is done.
        scenes.registerScene("GameScene", [this](Scene& scene) {
            probe = scene.createObject("Probe")->addComponent<InputProbe>();
            auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
            // Added before UiBinder below ties the layout's "onClick" names to these handlers. The
            // argument it records is the button's "arg".
            canvas->handlers.add("start", [this](const std::string& arg) { started.push_back(arg); });
            UiElement& screen = canvas->addScreen(loadUiLayout(nlohmann::json::parse(R"({
                "kind": "panel", "name": "menu", "anchor": "stretch", "children": [
                    { "kind": "button", "name": "startButton", "anchor": "center", "size": [200, 80],
                      "onClick": "start", "arg": "map 2" },
                    { "kind": "button", "name": "hiddenButton", "anchor": "topLeft", "size": [50, 50],
                      "onClick": "start", "active": false }
                ]})"),
                                                               "menu"));
            UiBinder(screen, canvas->handlers).finish();
            // The button is looked up while still inactive; the probe needs the pointer to show it
            // later.
            probe->late = screen.find("hiddenButton");
        });
        scenes.loadScene("GameScene");
    }

    SdlSession sdl{SdlSession::Video::Offscreen};
    SceneManager scenes;
    InputProbe* probe = nullptr;
    std::vector<std::string> started;
};

TEST_F(ScriptRun, PlaysFramesClicksKeysAndTapsUntilQuit) {
    ScriptOutcome outcome = runScript(scenes, parseScript("wait 1\n"
                                                          "click startButton\n"
                                                          "key escape\n"
                                                          "tap 20 20\n"
                                                          "frames 3\n"
                                                          "quit\n"
                                                          "frames 100\n",
                                                          "play"));
    EXPECT_TRUE(outcome.quit);
    // At 30 frames a second "wait 1" takes 30 frames, the click 2, the key 1, the tap 2 and
    // "frames 3" takes 3, which makes 38. The "frames 100" after "quit" adds nothing.
    EXPECT_EQ(outcome.frames, 30 + 2 + 1 + 2 + 3);
    EXPECT_EQ(probe->frames, outcome.frames);
    EXPECT_EQ(started, (std::vector<std::string>{"map 2"}));
    EXPECT_EQ(probe->backs, 1);
    // The tap at 20, 20 falls in the 50 x 50 corner of hiddenButton. Since that button is
    // inactive, it neither catches the tap nor calls its handler.
    EXPECT_EQ(probe->worldTaps, 1) << "only the tap beside the button reaches the world";
}

TEST_F(ScriptRun, AClickOnAnElementNoScreenShowsStopsTheRun) {
    try {
        runScript(scenes, parseScript("frames 1\nclick hiddenButton\n", "play"));
        FAIL() << "clicked a hidden button";
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.what(), HasSubstr("line 2: no screen shows an element named \"hiddenButton\""));
    }
    EXPECT_TRUE(started.empty());
}

TEST_F(ScriptRun, WaitForRunsUntilTheElementShowsAndNamesItWhenItNeverDoes) {
    probe->showLateAt = 12;  // 0.4 s at 30 frames a second
    ScriptOutcome outcome = runScript(scenes, parseScript("wait-for hiddenButton 5\nclick hiddenButton\n", "play"));
    // The probe shows the button in its 12th update and the wait ends with that same frame, well
    // within its 5 seconds. The click then takes 2 more.
    EXPECT_EQ(outcome.frames, 12 + 2);
    EXPECT_EQ(started.size(), 1u);

    try {
        // The first wait finds startButton already showing, so the error must come from the
        // second, whose 0.2 seconds are 6 frames.
        runScript(scenes, parseScript("wait-for startButton\nwait-for nowhere 0.2\n", "play"));
        FAIL() << "waited for nothing";
    } catch (const ScriptError& e) {
        EXPECT_THAT(e.what(), HasSubstr("line 2: wait-for nowhere: no screen showed an element named "
                                        "\"nowhere\" within 0.2 seconds"));
    }
}

TEST_F(ScriptRun, TheScriptEndsWhenTheGameQuits) {
    probe->quitOnBack = true;
    ScriptOutcome outcome = runScript(scenes, parseScript("frames 2\nkey escape\nframes 100\nclick startButton\n", "play"));
    // The quit request is made and cleared through static calls, not through the fixture, so it is
    // cleared here before another test can meet it.
    Application::clearQuitRequest();
    // The outcome tells a quit by the game from the script's own "quit" command. The probe quits
    // on the escape frame, the third, so neither "frames 100" nor the click is played.
    EXPECT_TRUE(outcome.gameQuit);
    EXPECT_FALSE(outcome.quit);
    EXPECT_EQ(outcome.frames, 3);
    EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace hr
