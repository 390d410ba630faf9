#include "platform/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>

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

Renderer::~Renderer() = default;

const CanvasView& Renderer::view() const { return painter_->view(); }

std::vector<UiCanvas*> Renderer::canvasesOf(std::span<Scene* const> scenes) {
    std::vector<UiCanvas*> drawn;
    for (UiCanvas* c : UiCanvas::canvasesInOrder())
        if (std::find(scenes.begin(), scenes.end(), &c->scene()) != scenes.end()) drawn.push_back(c);
    return drawn;
}

void Renderer::drawFrame(std::span<Scene* const> scenes, double timeSeconds) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl_, &width, &height);
    painter_->setView(CanvasView::fit(width, height));
    painter_->noClip();
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);

    // Nothing is drawn into the bars beside the canvas.
    UiRect canvas = painter_->view().area();
    painter_->clipToOutput(canvas);
    SDL_SetRenderDrawColor(sdl_, background.r8(), background.g8(), background.b8(), 255);
    SDL_FRect area{canvas.x, canvas.y, canvas.width, canvas.height};
    SDL_RenderFillRectF(sdl_, &area);

    world_->draw(scenes);
    ui_->draw(canvasesOf(scenes), timeSeconds);
    painter_->noClip();
    texts_->endFrame();
}

void Renderer::drawFrame(SceneManager& scenes) {
    std::vector<Scene*> drawn{&scenes.persistentScene()};
    if (scenes.activeScene()) drawn.push_back(scenes.activeScene());
    drawFrame(drawn, scenes.activeScene() ? scenes.activeScene()->time() : 0.0);
}

}  // namespace hr
