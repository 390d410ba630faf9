#pragma once
// The game's window: resizable, showing the reference canvas scaled to fit. The mouse stands
// in for touch; Escape is the back key; closing the window asks the game to quit.

#include <string>

#include "platform/sdl/PointerFrames.h"

struct SDL_Renderer;
struct SDL_Window;

namespace hr {

class Renderer;

class SdlWindow {
public:
    SdlWindow(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // Reads the events since the last frame into Input (positions mapped onto the canvas as
    // `drawn` last showed it). False once the player has closed the window.
    bool pumpEvents(const Renderer& drawn);
    void present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    PointerFrames pointer_;
    bool open_ = true;
};

}  // namespace hr
