#pragma once
// Frames of a scene rendered offscreen to PNG files in the build folder, for the screenshot
// tests of the screens: the gallery a reviewer opens (tests/sdl/screenshots).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"

namespace hr::testsupport {

class ScreenShooter {
public:
    ScreenShooter() : renderer_(std::make_unique<Renderer>(target_.renderer(), fonts_)) {}

    // Draws `scene` as the player sees it and writes it to `file` under the gallery.
    PngImage shoot(Scene& scene, const std::string& file) {
        const std::filesystem::path png = std::filesystem::path(HR_TEST_OUTPUT_DIR) / file;
        std::filesystem::remove(png);
        Scene* scenes[] = {&scene};
        renderer_->drawFrame(scenes, scene.time());
        target_.savePng(png);
        return PngImage::load(png);
    }

private:
    SdlSession sdl_{SdlSession::Video::Offscreen};
    Fonts fonts_{findCjkFont()};
    OffscreenTarget target_{1280, 720};
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace hr::testsupport
