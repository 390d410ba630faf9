/*
 * Composes each frame back to front in output pixels: the bars around the canvas, then background,
 * world and screens. The view is fitted first, because every later step and view() read it from
 * the painter. When a screen hides the whole canvas, background and world are skipped and the
 * screens come from a kept texture, which is repainted only when their signature or the output
 * size changes. The SDL renderer is borrowed and has to outlive this object.
 */
#include "platform/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/WorldRenderer.h"
#include "platform/ui/UiCanvas.h"

namespace hr {

Renderer::Renderer(SDL_Renderer* renderer, Fonts& fonts)
    : sdl_(renderer),
      painter_(std::make_unique<Painter>(renderer)),
      texts_(std::make_unique<TextTextures>(renderer, fonts)),
      world_(std::make_unique<WorldRenderer>(*painter_, *texts_)),
      ui_(std::make_unique<UiRenderer>(*painter_, *texts_)) {}

Renderer::~Renderer() {
    // The texture belongs to sdl_, so that renderer must still exist here.
    if (screensCopy_) SDL_DestroyTexture(screensCopy_);
}

const CanvasView& Renderer::view() const {
    return painter_->view();
}

std::vector<UiCanvas*> Renderer::canvasesOf(std::span<Scene* const> scenes) {
    std::vector<UiCanvas*> drawn;
    // Filtering the global list, rather than walking the scenes, keeps its drawing order across
    // scenes.
    for (UiCanvas* c : UiCanvas::canvasesInOrder())
        if (std::find(scenes.begin(), scenes.end(), &c->scene()) != scenes.end()) drawn.push_back(c);
    return drawn;
}

void Renderer::drawFrame(std::span<Scene* const> scenes, double timeSeconds) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl_, &width, &height);
    painter_->setView(CanvasView::fit(width, height));
    painter_->noClip();

    // Black bars where the canvas does not reach (each pixel is filled once: clearing the
    // whole output first would cost a frame's worth of software rendering for nothing).
    UiRect canvas = painter_->view().area();
    // Rounding outwards leaves no gap between canvas and bars: x 100.5 and width 799 give left 100
    // and right 900, so in an output 1000 wide the right bar is 100 pixels.
    int left = static_cast<int>(std::floor(canvas.x)), top = static_cast<int>(std::floor(canvas.y));
    int right = static_cast<int>(std::ceil(canvas.x + canvas.width));
    int bottom = static_cast<int>(std::ceil(canvas.y + canvas.height));
    // The top and bottom bars take the full width and the side bars only the rows between them, so
    // the corners are not filled twice.
    for (SDL_Rect bar :
         {SDL_Rect{0, 0, width, top}, SDL_Rect{0, bottom, width, height - bottom},
          SDL_Rect{0, top, left, bottom - top}, SDL_Rect{right, top, width - right, bottom - top}})
        painter_->fillOutputRect(bar, Color::black());
    // Under a screen that hides the whole canvas, neither the background nor the world shows.
    const std::vector<UiCanvas*> canvases = canvasesOf(scenes);
    const bool covered = !canvases.empty() && UiRenderer::coverFor(canvases, canvases.front()->root().rect());
    if (!covered) painter_->fillOutputRect({left, top, right - left, bottom - top}, background.withAlpha(1.0f));

    // Nothing is drawn into the bars.
    painter_->clipToOutput(canvas);

    if (!covered) world_->draw(scenes);
    const SDL_Rect canvasPixels{left, top, right - left, bottom - top};
    // Each false return of drawCoveringScreens comes before it touches the clip, so the direct
    // drawing that follows still keeps out of the bars.
    if (!covered || !drawCoveringScreens(canvases, timeSeconds, canvasPixels, width, height))
        ui_->draw(canvases, timeSeconds);
    painter_->noClip();
    texts_->endFrame();
}

bool Renderer::drawCoveringScreens(std::span<UiCanvas* const> canvases, double timeSeconds, const SDL_Rect& canvas,
                                   int width, int height) {
    const std::optional<uint64_t> signature = UiRenderer::signature(canvases);
    if (!signature || !SDL_RenderTargetSupported(sdl_)) return false;
    if (!screensCopy_ || copyWidth_ != width || copyHeight_ != height) {
        if (screensCopy_) SDL_DestroyTexture(screensCopy_);
        screensCopy_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        // A new texture has no picture yet; with the old signature kept, an unchanged screen would
        // be copied from it unpainted.
        copySignature_.reset();
        if (!screensCopy_) return false;
        SDL_SetTextureBlendMode(screensCopy_, SDL_BLENDMODE_NONE);
        copyWidth_ = width;
        copyHeight_ = height;
    }
    if (copySignature_ != signature) {
        if (SDL_SetRenderTarget(sdl_, screensCopy_) != 0) return false;
        // SDL keeps a separate clip for a texture target, so the canvas clip is set again here.
        painter_->clipToOutput(painter_->view().area());
        ui_->draw(canvases, timeSeconds);
        painter_->noClip();
        SDL_SetRenderTarget(sdl_, nullptr);
        copySignature_ = signature;
    }
    painter_->noClip();
    // The copy has the output's size, so one rectangle serves as source and destination, and the
    // bars stay untouched.
    SDL_RenderCopy(sdl_, screensCopy_, &canvas, &canvas);
    return true;
}

void Renderer::drawFrame(SceneManager& scenes) {
    std::vector<Scene*> drawn{&scenes.persistentScene()};
    if (scenes.activeScene()) drawn.push_back(scenes.activeScene());
    // Without an active scene the time stands at 0.
    drawFrame(drawn, scenes.activeScene() ? scenes.activeScene()->time() : 0.0);
}

}  // namespace hr
