// A small scene rendered offscreen to PNG: the world through the camera, a screen on top,
// and the canvas fitted into outputs of other shapes.

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Visual.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/ScriptRunner.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"

namespace hr {
namespace {

// Builds one small scene, plays a two-line script on it that ends in a screenshot, and judges the
// PNG by single pixels. The fixture loads the scene through its SceneManager, and shoot() hands
// that manager to runScript with the wanted output size and reads the file back. World samples go
// through the camera's projection, while canvas samples are worked out by hand from the numbers in
// kHud. So a change to the scene or the layout can move what a sample hits.
const std::filesystem::path kOut = HR_TEST_OUTPUT_DIR;

// The scene paints with kGround, kPath and kHero, and the tests look for the same constants, so
// those two sides change together. kPanel is different: it repeats the wave panel's "#141414" from
// kHud by hand (hex 14 is 20), so both must be edited.
const Color kGround = Color::fromBytes(58, 52, 66);
const Color kPath = Color::fromBytes(122, 111, 92);
const Color kHero = Color::fromBytes(40, 120, 220);
const Color kPanel = Color::fromBytes(20, 20, 20, 255);

// The tests depend on these places and sizes on a 1280 x 720 canvas. The wave panel is 260 wide,
// centred and 10 down, so it covers x 510 to 770 and y 10 to 80. The health bar covers x 100 to
// 220 and y 600 to 612, and its value of 0.5 puts the edge of the fill at x 160. The other widgets
// are drawn, but no test samples their pixels.
const char* kHud = R"({
    "kind": "panel", "name": "hud", "anchor": "stretch",
    "children": [
        { "kind": "panel", "name": "wavePanel", "anchor": "top", "pos": [0, 10], "size": [260, 70], "color": "#141414",
          "children": [
            { "kind": "text", "name": "waveNumText", "anchor": "stretch", "text": "12 波", "fontSize": 28, "align": "center" }
          ]},
        { "kind": "button", "name": "upgradeButton", "anchor": "bottomRight", "pos": [-20, -20], "size": [180, 60],
          "sprite": "upgrade", "children": [
            { "kind": "text", "name": "upgradeText", "anchor": "stretch", "text": "<color=yellow>升级</color> 100",
              "align": "center", "color": "black" }
          ]},
        { "kind": "slider", "name": "hpBar", "anchor": "topLeft", "pos": [100, 600], "size": [120, 12], "value": 0.5,
          "interactable": false, "color": "#400000", "fillColor": "#E02020" },
        { "kind": "image", "name": "cooldown", "anchor": "topLeft", "pos": [300, 580], "size": [64, 64], "sprite": "skill",
          "fill": 0.3, "fillDirection": "radial" },
        { "kind": "panel", "name": "settingsPanel", "anchor": "right", "pos": [-20, 0], "size": [300, 260],
          "color": "#202830E0", "children": [
            { "kind": "toggle", "name": "soundCheck", "anchor": "topLeft", "pos": [16, 16], "size": [32, 32],
              "isOn": true, "color": "white", "children": [
                { "kind": "text", "name": "soundText", "anchor": "left", "pivot": [0, 0.5], "pos": [44, 0],
                  "size": [200, 32], "text": "音效", "fontSize": 22 } ]},
            { "kind": "input", "name": "playerNameField", "anchor": "topLeft", "pos": [16, 64], "size": [268, 40],
              "placeholder": "NewPlayer", "fontSize": 22, "color": "white" },
            { "kind": "text", "name": "faqText", "anchor": "topLeft", "pos": [16, 116], "size": [268, 90],
              "text": "解锁下个神器在<color=yellow> 25 波</color>, then keep going past the edge", "fontSize": 18,
              "verticalAlign": "top" },
            { "kind": "button", "name": "lockedButton", "anchor": "bottom", "pos": [0, -12], "size": [200, 36],
              "interactable": false, "color": "#50A0FF", "children": [
                { "kind": "text", "name": "lockedText", "anchor": "stretch", "text": "Locked", "align": "center", "fontSize": 20 } ]}
          ]}
    ]
})";

// A map corner seen from above: ground, path, two heroes, a range ring, a label.
void buildScene(Scene& scene) {
    GameObject* cameraObject = scene.createObject("Main Camera");
    // From 20 units up and turned 90 degrees about x, the camera looks straight down at x 0, z 3,
    // level with the two heroes.
    cameraObject->transform.localPosition = {0, 20, 3};
    cameraObject->transform.localRotation = Quaternion::euler(90, 0, 0);
    cameraObject->addComponent<Camera>();

    auto* ground = scene.createObject("Ground")->addComponent<Visual>();
    ground->shape = Visual::Shape::Polygon;
    ground->layer = Visual::Ground;
    ground->color = kGround;
    ground->points = {{-30, 0, 20}, {30, 0, 20}, {30, 0, -20}, {-30, 0, -20}};

    auto* path = scene.createObject("Path")->addComponent<Visual>();
    path->shape = Visual::Shape::Polyline;
    path->layer = Visual::Path;
    path->color = kPath;
    path->lineWidth = 1.2f;
    // The first stretch runs along z 9 from x -15 to 9, which is where the path sample at x 0
    // falls. The ground sample at x -18, z -6 lies well clear of the path's last point.
    path->points = {{-15, 0, 9}, {9, 0, 9}, {11, 0, 3}, {-9, 0, 1}, {-11, 0, -5}};

    for (float x : {-4.0f, 4.0f}) {
        GameObject* hero = scene.createObject("Hero");
        hero->transform.localPosition = {x, 0, 3};
        hero->transform.localRotation = Quaternion::euler(0, 90, 0);
        auto* v = hero->addComponent<Visual>();
        v->shape = Visual::Shape::Token;
        v->color = kHero;
        v->outlineColor = Color::white();
        v->size = 1.6f;
        v->label = "12";
    }
    auto* ring = scene.createObject("Range")->addComponent<Visual>();
    ring->transform().localPosition = {4, 0.1f, 3};
    ring->transform().localScale = {12, 12, 1};
    ring->shape = Visual::Shape::Ring;
    ring->layer = Visual::Overlay;
    ring->color = Color::fromBytes(255, 255, 255, 160);
    ring->lineWidth = 0.15f;
    ring->size = 1.0f;

    auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
    canvas->addScreen(loadUiLayout(nlohmann::json::parse(kHud), "hud"));
}

class RenderSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder has to be registered under the name before loadScene asks for it.
        scenes.registerScene("GameScene", buildScene);
        scenes.loadScene("GameScene");
    }
    // Plays the script at the given output size and returns the picture it wrote. The scene is the
    // fixture's own, so a second call in one test carries on with the same scene instead of
    // building a new one.
    PngImage shoot(const std::string& file, int width, int height) {
        std::filesystem::path png = kOut / file;
        // An old picture from an earlier run would otherwise be loaded and checked if this run
        // wrote none.
        std::filesystem::remove(png);
        ScriptRunOptions options;
        options.width = width;
        options.height = height;
        runScript(scenes, parseScript("frames 2\nscreenshot " + png.string(), "smoke"), options);
        return PngImage::load(png);
    }

    // Declared before the scenes, so the session exists before them and is destroyed after them.
    SdlSession sdl{SdlSession::Video::Offscreen};
    SceneManager scenes;
};

bool near(Color a, Color b) {
    // Each channel may be off by less than 3 of 255: 224 against 226 passes, 224 against 228 does
    // not. Alpha is not compared.
    auto close = [](float x, float y) { return std::abs(x - y) < 3.0f / 255.0f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

TEST_F(RenderSmoke, DrawsTheWorldAndTheScreenIntoAPng) {
    PngImage image = shoot("smoke.png", 1280, 720);
    // The size is settled first because the samples below are fixed positions that only make sense
    // in a picture of this size.
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    Camera* camera = Camera::main;
    ASSERT_NE(camera, nullptr);
    auto pixelAt = [&](Vec3 world) {
        // The projected point is used directly as column and row, which works here because the
        // output has the canvas's own size, without scaling or bars.
        Vec3 s = camera->worldToScreenPoint(world);
        return image.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(near(pixelAt({-18, 0, -6}), kGround)) << "ground";
    EXPECT_TRUE(near(pixelAt({0, 0, 9}), kPath)) << "path";
    // Half a unit to the side of the left hero's centre at x -4, z 3, so the sample is not taken
    // at the centre of the token.
    EXPECT_TRUE(near(pixelAt({-4.5f, 0, 3.3f}), kHero)) << "hero token";
    EXPECT_TRUE(near(image.at(640 - 120, 20), kPanel)) << "wave panel";
    // Column 110 is left of the fill's edge at 160 and column 210 is right of it, so the two
    // checks together show that the bar is partly filled.
    EXPECT_TRUE(near(image.at(110, 606), Color::fromBytes(224, 32, 32))) << "health bar fill";
    EXPECT_TRUE(near(image.at(210, 606), Color::fromBytes(64, 0, 0))) << "health bar background";

    // Texts came out: the wave text's middle has pixels of many shades (anti-aliased glyphs).
    std::set<uint32_t> shades;
    // This block lies wholly inside the wave panel, so without text it would hold a single flat
    // colour.
    for (int y = 20; y < 70; ++y)
        for (int x = 560; x < 720; ++x) {
            Color c = image.at(x, y);
            // Packs the three channels into one number, so the set counts distinct colours; the
            // panel's own becomes 0x141414.
            shades.insert(c.r8() << 16 | c.g8() << 8 | c.b8());
        }
    EXPECT_GT(shades.size(), 10u);
}

TEST_F(RenderSmoke, FitsTheCanvasIntoOtherOutputsWithBars) {
    PngImage tall = shoot("smoke-tall.png", 720, 900);
    ASSERT_EQ(tall.width, 720);
    ASSERT_EQ(tall.height, 900);
    // Scaled to 720 x 405, centred: bars above and below.
    EXPECT_EQ(tall.at(360, 100), Color::black());
    EXPECT_EQ(tall.at(360, 800), Color::black());
    // The scale is 720 / 1280 = 0.5625 and the upper bar is (900 - 405) / 2 = 247.5 high. The
    // panel's left edge lands at 510 * 0.5625, about 287, and its top at about 253, so the sample
    // at 300, 257 is just inside its corner.
    EXPECT_TRUE(near(tall.at(360 - 60, 247 + 10), kPanel)) << "the wave panel, scaled";

    PngImage wide = shoot("smoke-wide.png", 2000, 720);
    // Height sets the scale here: 720 / 720 = 1, so the picture keeps its width of 1280 with bars
    // of 360 on both sides. Column 100 is in the left bar, and column 1000 is the canvas's middle
    // column, 640.
    EXPECT_EQ(wide.at(100, 360), Color::black());
    EXPECT_NE(wide.at(1000, 360), Color::black());
}

}  // namespace
}  // namespace hr
