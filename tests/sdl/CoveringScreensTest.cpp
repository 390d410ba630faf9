// A screen that covers the whole canvas (a menu over the paused game) is drawn from the copy of
// the last frame while nothing on it changes: the frames come out the same as drawn afresh, and
// a change shows at once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLoader.h"
#include "platform/ui/UiWidgets.h"

namespace hr {
namespace {

constexpr const char* kMenu = R"({
  "kind": "panel", "name": "menu", "anchor": "stretch", "color": "#1B2030",
  "children": [
    { "kind": "text", "name": "title", "anchor": "top", "pos": [0, 40], "size": [600, 60], "text": "Wave 12",
      "fontSize": 40, "align": "center" },
    { "kind": "panel", "name": "box", "anchor": "center", "size": [300, 200], "color": "#2F7D3B", "radius": 12 }
  ] })";

std::vector<Color> pixels(OffscreenTarget& target, Renderer& renderer, Scene& scene) {
    Scene* scenes[] = {&scene};
    renderer.drawFrame(scenes, scene.time());
    const std::filesystem::path png = std::filesystem::path(HR_TEST_OUTPUT_DIR) / "covering-screens.png";
    target.savePng(png);
    return PngImage::load(png).pixels;
}

TEST(CoveringScreens, FramesFromTheCopyMatchFramesDrawnAfreshAndChangesShowAtOnce) {
    SdlSession sdl(SdlSession::Video::Offscreen);
    Fonts fonts(findCjkFont());
    Scene scene("GameScene");
    auto* canvas = scene.createObject("Canvas")->addComponent<UiCanvas>();
    canvas->addScreen(loadUiLayout(nlohmann::json::parse(kMenu), "menu"));
    auto& title = static_cast<UiText&>(*canvas->find("title"));

    OffscreenTarget target(1280, 720);
    Renderer renderer(target.renderer(), fonts);
    const std::vector<Color> first = pixels(target, renderer, scene);
    EXPECT_EQ(pixels(target, renderer, scene), first) << "the second frame, from the copy";

    title.text = "Wave 13";
    const std::vector<Color> changed = pixels(target, renderer, scene);
    EXPECT_NE(changed, first) << "a new text shows at once";
    canvas->find("box")->setActive(false);
    const std::vector<Color> hidden = pixels(target, renderer, scene);
    EXPECT_NE(hidden, changed) << "so does a hidden panel";

    // What a renderer that never drew this screen before makes of it.
    OffscreenTarget fresh(1280, 720);
    Renderer freshRenderer(fresh.renderer(), fonts);
    EXPECT_EQ(pixels(fresh, freshRenderer, scene), hidden);
}

}  // namespace
}  // namespace hr
