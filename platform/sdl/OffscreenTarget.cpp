/*
 * Keeps an SDL surface, a software renderer that draws into it and the drawing layer on top. Draw
 * asks the damage tracker what differs from the previous list and repaints only that, so the
 * surface must keep its pixels between calls. PixelAt and SavePng read the surface directly.
 */
#include "platform/sdl/OffscreenTarget.h"

#include <SDL_image.h>

#include "platform/engine/Log.h"

namespace Lumora::Platform {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
    // The constructor is private, so make_unique cannot be used. On an early return the destructor
    // frees whatever was already created.
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target->surface_) {
        Engine::Log::Error(std::string("Cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    target->sdlRenderer_ = SDL_CreateSoftwareRenderer(target->surface_);
    if (!target->sdlRenderer_) {
        Engine::Log::Error(std::string("Cannot create a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    target->renderer_ = std::make_unique<SdlRenderer>(target->sdlRenderer_);
    target->renderer_->DrawStraightInto(target->surface_);
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    // Tears down in reverse order of creation, since each layer uses the one below it.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenTarget::Draw(const Engine::DrawList& list) {
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    Engine::FrameDamage::Result damage = damage_.Update(list, surface_->w, surface_->h);
    renderer_->AddStandIns(damage);
    if (!damage.full && damage.regions.empty()) return false;
    renderer_->Draw(list, all, damage.full ? nullptr : &damage.regions);
    // SDL may batch drawing commands; flushing puts the pixels in the surface before anyone reads
    // them.
    SDL_RenderFlush(sdlRenderer_);
    return true;
}

void OffscreenTarget::DrawWhole(const Engine::DrawList& list) {
    damage_.Invalidate();
    Draw(list);
}

Uint32 OffscreenTarget::PixelAt(int x, int y) const {
    // Outside the picture the result is 0, the same value as a black pixel.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch is in bytes, so the row is found with a byte pointer before indexing whole pixels.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
    return argb & 0xFFFFFFu;
}

bool OffscreenTarget::SavePng(const std::string& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        Engine::Log::Error("Cannot write " + file + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Lumora::Platform
