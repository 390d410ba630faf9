#pragma once
// One frame on an SDL renderer: the reference canvas fitted into the output with bars around
// it, the world of the scenes through the main camera, then their screens on top.

#include <memory>
#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/sdl/CanvasView.h"

struct SDL_Renderer;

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
    SDL_Renderer* sdl_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<TextTextures> texts_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace hr
