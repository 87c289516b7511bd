#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/FrameDamage.h"
#include "platform/sdl/PixelBlend.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace Lumora::Platform {

// Draws a frame's draw list through an SDL renderer (any driver, the software one included) into
// a viewport of its output; the rest of the output is black (letterbox bars).
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the whole list, or, given regions, only what lies in them (over the picture kept from
    // the previous frame).
    void Draw(const Engine::DrawList& list, const SDL_Rect& viewport,
              const std::vector<Engine::Rect>* regions = nullptr);
    SDL_Renderer* renderer() const { return renderer_; }
    // For SDL's software renderer: the surface it draws into. Fills and unturned pictures then go
    // straight into its pixels through our own blitter, and the kept underlay is a copy of them. Call
    // before the first draw, and again whenever the surface may have changed (a resized window).
    void DrawStraightInto(SDL_Surface* output);
    SpriteCache& sprites() { return sprites_; }
    // The last frame showed a sprite at a stand-in size; drawing it again soon makes it sharp.
    bool provisional() const { return !standIns_.empty(); }
    // Adds to a partial redraw the sprites the last frame showed at stand-in sizes where the damage
    // does not already cover them, so they turn sharp once their own size is ready.
    void AddStandIns(Engine::FrameDamage::Result& damage) const;
    // How many of the list's first commands the last whole frame took from the kept underlay.
    std::size_t underlaid() const { return underlaid_; }

private:
    // With knownBounds, bounds_ holds each command's area. `whole`: the area is the whole picture, so
    // unclipped commands need no clip rectangle.
    void DrawCommands(const Engine::DrawList& list, const Engine::Rect& area, bool knownBounds, bool whole,
                      std::size_t first = 0, std::size_t end = SIZE_MAX);
    // Draws the whole list, taking the commands that stood still since the last frame from the kept
    // underlay, or keeping them there when they did.
    void DrawWhole(const Engine::DrawList& list, const Engine::Rect& screen, const SDL_Rect& viewport,
                   std::size_t still);
    // The number of leading commands equal to the last frame's; drops the underlay where they differ.
    std::size_t StillCommands(const Engine::DrawList& list, const SDL_Rect& viewport);
    static bool Overlaps(const Engine::Rect& bounds, const Engine::Rect& area);
    // `c` was drawn from a stand-in at another size: its area is drawn again next frame.
    void NoteStandIn(const Engine::DrawCommand& c);
    void Solid(const Engine::DrawCommand& c);
    void Sprite(const Engine::DrawCommand& c);
    void Label(const Engine::DrawCommand& c);
    // The rectangle's part that `c`'s fill shows, as fractions (x0, y0, x1, y1) with y down.
    void Quad(const Engine::DrawCommand& c, SDL_Texture* texture, float u0, float v0, float u1, float v1);
    void Radial(const Engine::DrawCommand& c, SDL_Texture* texture);
    // Where a straight draw goes now: the output's pixels within the viewport and the clip; queued
    // SDL draws are done first, so what follows lands over them.
    PixelTarget StraightTarget();
    // Copies the viewport's pixels of the output to the kept underlay, or back.
    bool KeepStraightUnderlay();
    void RestoreStraightUnderlay();

    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
    std::vector<Engine::Rect> bounds_;  // kept to spare an allocation a frame
    std::vector<Engine::Rect> standIns_;
    Engine::Rect screen_;
    // The picture of the list's first underlayCount_ commands, kept while they stay as they are: a
    // popup fading over a resting board then redraws only itself over one copy.
    SDL_Texture* underlay_ = nullptr;
    SDL_Surface* output_ = nullptr;            // the software renderer's surface, drawn into straight
    SDL_Surface* straightUnderlay_ = nullptr;  // the underlay when drawing straight
    SDL_Rect viewport_{};
    SDL_Rect clip_{};  // the current clip, in viewport pixels
    std::size_t underlayCount_ = 0;
    std::size_t underlaid_ = 0;
    std::vector<std::uint64_t> hashes_, lastHashes_;
    std::uint32_t lastClear_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace Lumora::Platform
