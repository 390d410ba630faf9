/*
 * Draws into a surface in memory through a software renderer, writes that surface as PNG and reads
 * image files back as colours. Drawing goes to the target's renderer, and savePng flushes queued
 * calls before encoding the surface's pixels. FullCanvasCopy borrows the same renderer, so the
 * target must outlive it.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/SdlSession.h"

namespace hr {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw SdlError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // The destructor does not run when the constructor throws, so the surface is freed here.
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw SdlError("cannot make a software renderer");
    }
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const {
    return surface_->w;
}
int OffscreenTarget::height() const {
    return surface_->h;
}

void OffscreenTarget::finish() const {
    SDL_RenderFlush(renderer_);
}

void OffscreenTarget::savePng(const std::filesystem::path& path) const {
    finish();
    // A bare file name such as shot.png has no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    if (IMG_SavePNG(surface_, path.c_str()) != 0) throw SdlError("cannot write " + path.string());
}

FullCanvasCopy::FullCanvasCopy(const OffscreenTarget& target) : renderer_(target.renderer()) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, target.width(),
                                 target.height());
    if (!texture_) throw SdlError("cannot make a texture the size of the canvas");
    std::vector<uint32_t> pixels(static_cast<size_t>(target.width()) * target.height(), 0xFF2A3040u);
    // The pitch is in bytes: at four per pixel, a row 1280 wide takes 5120.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), target.width() * 4);
    // Plain overwriting, so the copy does no alpha arithmetic.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

FullCanvasCopy::~FullCanvasCopy() {
    SDL_DestroyTexture(texture_);
}

void FullCanvasCopy::draw() const {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

PngImage PngImage::load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) throw SdlError("cannot read " + path.string());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!rgba) throw SdlError("cannot convert " + path.string());
    PngImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than 4 * width because of padding, so each
        // row's start is computed from pitch.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            image.pixels.push_back(
                Color::fromBytes(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace hr
