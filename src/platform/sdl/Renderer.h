#pragma once
// One frame on an SDL renderer: the reference canvas fitted into the output with bars around
// it, the world of the scenes through the main camera, then their screens on top.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/sdl/CanvasView.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace hr {

class Fonts;
class Painter;
class Scene;
class SceneManager;
class TextTextures;
class UiCanvas;
class UiRenderer;
class WorldRenderer;

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, Fonts& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Behind the world where nothing is drawn.
    Color background = Color::fromBytes(24, 26, 32);

    // Draws `scenes` (their Visuals and canvases) into the whole output; `timeSeconds` drives
    // what blinks. Presenting is the caller's.
    void drawFrame(std::span<Scene* const> scenes, double timeSeconds);
    // The surviving objects' scene and the active one.
    void drawFrame(SceneManager& scenes);

    // Where the canvas was drawn in the last frame: maps output pixels back to the canvas.
    const CanvasView& view() const;
    const TextTextures& texts() const { return *texts_; }

    // The canvases of `scenes` that are drawn, lowest first.
    static std::vector<UiCanvas*> canvasesOf(std::span<Scene* const> scenes);

private:
    // Draws the screens that cover the whole canvas from a copy kept of the last frame while
    // nothing on them changed (a menu open over the paused game); false when it cannot.
    bool drawCoveringScreens(std::span<UiCanvas* const> canvases, double timeSeconds, const SDL_Rect& canvas,
                             int width, int height);

    SDL_Renderer* sdl_;
    SDL_Texture* screensCopy_ = nullptr;
    int copyWidth_ = 0, copyHeight_ = 0;
    std::optional<uint64_t> copySignature_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextTextures> texts_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace hr
