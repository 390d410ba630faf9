/*
 * Opens a window with an SDL renderer and turns the events queued since the last frame into calls
 * on a PointerFrames. Mouse positions go from window coordinates to output pixels and then,
 * through the view of the renderer that drew last, to the canvas. One call of pumpEvents drains
 * the queue and then publishes once, so presses, text and keys of a frame arrive together. A close
 * request clears a flag that nothing here sets again.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSession.h"

namespace hr {

SdlWindow::SdlWindow(const std::string& title, int width, int height) {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw SdlError("cannot open the window");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the window falls back to drawing in software; the
    // constructor throws only when both fail.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the window must be destroyed
        // here.
        SDL_DestroyWindow(window_);
        throw SdlError("cannot draw into the window");
    }
    SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    // The renderer belongs to the window and therefore goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

bool SdlWindow::pumpEvents(const Renderer& drawn) {
    // Mouse positions come in window coordinates; the canvas was drawn in output pixels, which
    // differ on high-density displays.
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    auto toCanvas = [&](int x, int y) {
        // In a window 800 wide with 1600 output pixels, x = 400 becomes 800. The cast to float
        // comes first, since integer division would lose the fraction.
        Vec2 output{static_cast<float>(x) * outputW / windowW, static_cast<float>(y) * outputH / windowH};
        return drawn.view().toCanvas(output);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open_ = false;
                break;
            case SDL_MOUSEMOTION:
                pointer_.moved(toCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pointer_.pressed(toCanvas(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) pointer_.released(toCanvas(e.button.x, e.button.y));
                break;
            case SDL_TEXTINPUT:
                pointer_.typed(e.text.text);
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        if (!e.key.repeat) pointer_.backPressed();  // one press, one back
                        break;
                    case SDLK_BACKSPACE:
                        pointer_.backspace();
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        pointer_.submit();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    pointer_.publish();
    return open_;
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace hr
