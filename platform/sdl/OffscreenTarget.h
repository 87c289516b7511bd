#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/ui/FrameDamage.h"
#include "platform/sdl/SdlRenderer.h"

namespace Lumora::Platform {

// A software-rendered picture in memory: the headless display, and what screenshots read.
class OffscreenTarget {
public:
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Redraws what changed since the last draw; false when nothing did.
    bool Draw(const Engine::DrawList& list);
    // Redraws everything.
    void DrawWhole(const Engine::DrawList& list);
    // The pixel at (x, y), as 0xRRGGBB.
    Uint32 PixelAt(int x, int y) const;
    bool SavePng(const std::string& file) const;
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SdlRenderer& renderer() { return *renderer_; }

private:
    OffscreenTarget() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    Engine::FrameDamage damage_;
};

}  // namespace Lumora::Platform
