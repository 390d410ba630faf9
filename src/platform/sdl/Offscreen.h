#pragma once
// Frames without a display: a surface in memory drawn by SDL's software renderer and saved
// as PNG, for scripted runs, screenshot tests and benchmarks.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Color.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace hr {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const;
    int height() const;
    // Carries out every drawing call queued so far (SDL batches them until a flush).
    void finish() const;
    // Writes what has been drawn; creates the folders on the way. Throws SdlError on failure.
    void savePng(const std::filesystem::path& path) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// One opaque texture the size of a target, copied over all of it: the least any frame drawn on
// that target costs, for benchmarks to set their frames beside.
class FullCanvasCopy {
public:
    explicit FullCanvasCopy(const OffscreenTarget& target);
    ~FullCanvasCopy();
    FullCanvasCopy(const FullCanvasCopy&) = delete;
    FullCanvasCopy& operator=(const FullCanvasCopy&) = delete;

    void draw() const;

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

// A PNG file read back, for tests that look at what was drawn.
struct PngImage {
    int width = 0, height = 0;
    std::vector<Color> pixels;  // row by row from the top-left

    Color at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
    static PngImage load(const std::filesystem::path& path);
};

}  // namespace hr
