// Taps through the model as the player makes them: the pointer of Input.h, a canvas in a scene,
// and a world object behind it that only gets the taps no screen element takes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBinder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

using nlohmann::json;

// Stands for the world picking: it records where a tap reached the world.
class WorldTapProbe : public Component {
public:
    std::vector<Vec2> taps;
    // Only the frame of the press counts, so a whole tap, which is a Began frame and then an Ended
    // frame, adds one point at most.
    void update() override {
        if (Input::pointerPhase() == Input::Phase::Began && !Input::isPointerOverUi())
            taps.push_back(Input::pointerPosition());
    }
};

// The menu sits at (0, 0), so the positions of its children are canvas coordinates too, and the
// points used by the tests are read off these numbers. For example buyButton covers x 10 to 110
// and y 10 to 50, which holds the point (50, 30), and the overlap image covers x 300 to 500, so it
// sticks out 100 past the menu's right edge at 400. Moving an element here means moving the points
// in the tests.
const char* kScreen = R"({
    "kind": "panel", "name": "hud", "anchor": "stretch",
    "children": [
        { "kind": "panel", "name": "menu", "anchor": "topLeft", "pos": [0, 0], "size": [400, 300], "color": "#202020",
          "children": [
            { "kind": "button", "name": "buyButton", "anchor": "topLeft", "pos": [10, 10], "size": [100, 40],
              "onClick": "buy", "arg": "7",
              "children": [{ "kind": "text", "name": "buyText", "anchor": "stretch", "text": "Buy" }] },
            { "kind": "button", "name": "lockedButton", "anchor": "topLeft", "pos": [10, 60], "size": [100, 40],
              "onClick": "buy", "arg": "locked", "interactable": false },
            { "kind": "toggle", "name": "soundCheck", "anchor": "topLeft", "pos": [10, 110], "size": [40, 40],
              "onClick": "sound" },
            { "kind": "slider", "name": "volume", "anchor": "topLeft", "pos": [10, 160], "size": [200, 20],
              "onClick": "volume" },
            { "kind": "input", "name": "playerNameField", "anchor": "topLeft", "pos": [10, 200], "size": [300, 40],
              "onClick": "renamed" },
            { "kind": "button", "name": "hiddenButton", "anchor": "topLeft", "pos": [200, 10], "size": [100, 40],
              "onClick": "buy", "arg": "hidden", "active": false }
          ]},
        { "kind": "image", "name": "banner", "anchor": "topLeft", "pos": [600, 0], "size": [200, 100], "decorative": true },
        { "kind": "text", "name": "waveNumText", "anchor": "topLeft", "pos": [600, 200], "size": [200, 50], "text": "1 波" },
        { "kind": "image", "name": "overlap", "anchor": "topLeft", "pos": [300, 250], "size": [200, 100] }
    ]
})";

class UiClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer and the typing are static state of Input and outlive a test, so both are
        // cleared before the scene exists. Otherwise a press or text left by the previous test
        // could reach this one's first frame.
        Input::setPointer({}, Input::Phase::None);
        Input::setTyping("", 0, false);
        canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
        world = scene.createObject("World")->addComponent<WorldTapProbe>();
        // Each handler only writes a line to `calls`, so a test can check which clicks arrived, in
        // which order and with which argument.
        canvas->handlers.add("buy", [this](const std::string& arg) { calls.push_back("buy " + arg); });
        canvas->handlers.add("sound", [this](const std::string&) { calls.push_back("sound"); });
        canvas->handlers.add("volume", [this](const std::string&) { calls.push_back("volume"); });
        // This handler reads `nameField` when it is called, not when it is added, so it may be
        // registered before the binder below has set the pointer. It records the text the field
        // holds at the moment the edit ends.
        canvas->handlers.add("renamed",
                             [this](const std::string&) { calls.push_back("renamed " + nameField->text); });
        UiElement& hud = canvas->addScreen(loadUiLayout(json::parse(kScreen), "hud.json"));
        UiBinder binder(hud, canvas->handlers);
        nameField = binder.bind<UiTextInput>("playerNameField");
        binder.finish();
    }

    // One frame with the pointer at `p` in `phase`.
    void frame(Vec2 p, Input::Phase phase) {
        // The input has to be set before the step, because the components read it while the scene
        // updates.
        Input::setPointer(p, phase);
        scene.step(1.0f / 30.0f);
        // The phase is taken back but the position stays. A later step does not see the same press
        // again, while questions about where the pointer is still refer to `p`.
        Input::setPointer(p, Input::Phase::None);
        // Typed text lasts for one frame as well, so a test calls setTyping again before each
        // frame that should receive some.
        Input::setTyping("", 0, false);
    }
    // A click needs both frames: the press picks the element and the release on the same element
    // completes it.
    void tap(Vec2 p) {
        frame(p, Input::Phase::Began);
        frame(p, Input::Phase::Ended);
    }

    // The scene holds the objects whose components the raw pointers below refer to. The fixture
    // never deletes those pointers, and they are of use only while the scene lives.
    Scene scene{"GameScene"};
    UiCanvas* canvas = nullptr;
    WorldTapProbe* world = nullptr;
    UiTextInput* nameField = nullptr;
    std::vector<std::string> calls;
};

// The label is a child stretched over the whole button, so the tap hits the text first and still
// has to count for the button around it. In the second half the press lands on the button but the
// release at (500, 500) does not, and that must give no call.
TEST_F(UiClickTest, AButtonClicksWhenPressedAndReleasedOnItAlsoThroughItsLabel) {
    tap({50, 30});  // on the label inside the button
    EXPECT_EQ(calls, (std::vector<std::string>{"buy 7"}));

    calls.clear();
    frame({50, 30}, Input::Phase::Began);
    frame({500, 500}, Input::Phase::Ended);  // dragged off before lifting
    EXPECT_TRUE(calls.empty());
}

// The cover reaches from (0, 0) to (80, 80) and so lies over the tapped point (50, 30). It has no
// handler of its own, yet it uses up the press.
TEST_F(UiClickTest, AScreenOnAHigherCanvasTakesThePressFromTheButtonBelowIt) {
    UiCanvas* popup = scene.createObject("Popup")->addComponent<UiCanvas>();
    popup->sortOrder = 1;
    popup->addScreen(loadUiLayout(json::parse(R"({ "kind": "panel", "name": "cover", "anchor": "topLeft",
        "pos": [0, 0], "size": [80, 80], "color": "#000000" })"), "popup.json"));
    tap({50, 30});  // the buy button, under the cover
    EXPECT_TRUE(calls.empty());

    // The order is changed on a canvas that already shows its screen, so the next press must go by
    // the current sortOrder and not by the one at the time the screen was added.
    popup->sortOrder = -1;  // now below the screen with the button
    tap({50, 30});
    EXPECT_EQ(calls, (std::vector<std::string>{"buy 7"}));
}

// The point (50, 80) lies in lockedButton, which covers y 60 to 100. A button that is not
// interactable takes the press without calling its handler.
TEST_F(UiClickTest, ADisabledButtonDoesNothingAndStillKeepsTheTapFromTheWorld) {
    tap({50, 80});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(world->taps.empty());

    // Enabled again by its screen's refresh, the same tap works.
    static_cast<UiButton*>(canvas->find("lockedButton"))->interactable = true;
    tap({50, 80});
    EXPECT_EQ(calls, (std::vector<std::string>{"buy locked"}));
}

TEST_F(UiClickTest, ATapReachesTheWorldOnlyWhereNoElementTakesIt) {
    struct Spot {
        const char* what;
        Vec2 point;
        bool reachesWorld;
    };
    // Each point is chosen so that the named element decides the result. (250, 30) is inside
    // hiddenButton, but that one is inactive, so the menu's background takes the tap. (450, 280)
    // is past the menu's edge at 400, so only the overlap image can take it. At (1000, 600) there
    // is nothing but the root panel, which has no colour.
    const Spot spots[] = {
        {"a panel with a background", {300, 150}, false},
        {"a hidden button over the panel's background", {250, 30}, false},
        {"a decorative banner", {700, 50}, true},
        {"a text on its own", {700, 220}, true},
        {"the screen's transparent root", {1000, 600}, true},
        {"an image overlapping the panel's edge", {450, 280}, false},
    };
    for (const Spot& s : spots) {
        // The probe keeps adding to its list, so it is emptied for each spot. Otherwise one tap
        // that got through would make all the later spots look open.
        world->taps.clear();
        tap(s.point);
        EXPECT_EQ(!world->taps.empty(), s.reachesWorld) << s.what;
        // This works after the tap because frame() resets the phase and leaves the position.
        EXPECT_EQ(Input::isPointerOverUi(), !s.reachesWorld) << s.what;  // pointer still there
    }
    EXPECT_TRUE(calls.empty()) << "the hidden button must not click";

    // Hiding the whole screen lets every tap through.
    canvas->find("hud")->setActive(false);
    // The same point (300, 150) was blocked by the menu's background above. With the root inactive
    // its children no longer take taps either.
    world->taps.clear();
    tap({300, 150});
    EXPECT_EQ(world->taps.size(), 1u);
}

TEST_F(UiClickTest, TogglesFlipSlidersFollowThePointer) {
    auto* sound = static_cast<UiToggle*>(canvas->find("soundCheck"));
    tap({30, 130});
    EXPECT_TRUE(sound->isOn);
    tap({30, 130});
    EXPECT_FALSE(sound->isOn);

    // The slider starts at x 10 and is 200 wide, so a press at x 60 gives (60 - 10) / 200 = 0.25.
    // The value is set by the press itself, before any movement.
    auto* volume = static_cast<UiSlider*>(canvas->find("volume"));
    frame({60, 170}, Input::Phase::Began);
    EXPECT_FLOAT_EQ(volume->value, 0.25f);
    // The pointer has left the slider's rectangle, but the drag still belongs to the slider, and
    // the value stops at 1 instead of growing to 1.95.
    frame({400, 170}, Input::Phase::Moved);  // beyond the end: full
    EXPECT_FLOAT_EQ(volume->value, 1.0f);
    frame({400, 170}, Input::Phase::Ended);
    // Two volume calls for three frames: the press and the move each changed the value, the
    // release did not.
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "sound", "volume", "volume"}));
}

TEST_F(UiClickTest, ATextInputTakesTheKeyboardUntilEnterOrATapElsewhere) {
    nameField->characterLimit = 4;
    // This text arrives in the very frame of the press that focuses the field, and it must not end
    // up in it.
    Input::setTyping("ignored", 0, false);  // typing before the field has the keyboard
    tap({100, 220});
    ASSERT_TRUE(nameField->isFocused());
    EXPECT_EQ(nameField->text, "");

    // In UTF-8 the two Chinese characters take three bytes each, so this is 8 bytes but 4
    // characters. A limit that counted bytes would cut the text short.
    Input::setTyping("勇者AB", 0, false);  // four characters fill the limit, whatever their bytes
    frame({100, 220}, Input::Phase::None);
    // The backspace has to be applied before the new text: 勇者AB loses its B and then takes the C.
    // The other way round the full field would refuse the C and end as 勇者A.
    Input::setTyping("C", 1, true);  // backspace, then one more, then Enter
    frame({100, 220}, Input::Phase::None);
    EXPECT_EQ(nameField->text, "勇者AC");
    EXPECT_FALSE(nameField->isFocused());

    tap({100, 220});
    // The text did not change during this second edit, but ending it calls the handler all the
    // same, hence two equal entries.
    tap({1000, 600});  // a tap elsewhere ends the edit too
    EXPECT_EQ(calls, (std::vector<std::string>{"renamed 勇者AC", "renamed 勇者AC"}));
}

TEST_F(UiClickTest, AnElementRemovedWhilePressedIsForgotten) {
    frame({50, 30}, Input::Phase::Began);
    // detach() hands over ownership, and the reset destroys the button between press and release.
    // The release must therefore neither click it nor follow a pointer to it that was kept from
    // the press.
    std::unique_ptr<UiElement> removed = canvas->find("buyButton")->detach();
    removed.reset();
    frame({50, 30}, Input::Phase::Ended);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace hr
