/*
 * Draws a list of commands through SDL or, when `output_` is set, by writing unturned pictures and
 * fills directly into that surface. Draw compares the list with the last one, then either redraws
 * the damaged regions or lets DrawWhole reuse an underlay, a kept picture of the leading commands
 * that have stopped changing. Both end in DrawCommands, which clips each visible command and
 * passes it to Solid, Sprite or Label. Positions are relative to the viewport. SDL queues its
 * drawing, so the queue is flushed before pixels are touched directly, or the order would be lost.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/ui/SpriteInfo.h"

namespace Lumora::Platform {
namespace {

using Engine::DrawCommand;
using Engine::FillMethod;
using Engine::Vec2;

Uint8 Channel(float v) {
    // Clamped first, so colours beyond 0..1 do not wrap round; 0.5 gives 127.5 and rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(const Engine::Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Whole pixels covering a rectangle.
SDL_Rect PixelRect(const Engine::Rect& r) {
    // Rounds outwards: x 1.2 with width 2 runs from 1 to 4, so the result is 3 pixels wide.
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)),
              y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels whose centres a rectangle covers: each edge rounds on its own, so rectangles that meet
// leave neither a gap nor an overlap between them.
SDL_Rect EdgeRounded(float x, float y, float w, float h) {
    // With widths of 10.4, a rectangle at 0 covers 0 to 10 and its neighbour at 10.4 covers 10 to
    // 21. Rounding the widths instead would leave the second one short.
    const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    return {x0, y0, static_cast<int>(std::lround(x + w)) - x0, static_cast<int>(std::lround(y + h)) - y0};
}

// A point of the command's rectangle given as fractions (0..1, y down) on screen.
Vec2 PointAt(const DrawCommand& c, float fx, float fy) {
    // Mirroring comes before turning, so a flipped picture still turns the same way. With y down,
    // a positive rotation is clockwise on screen.
    const float x = (fx - 0.5f) * c.size.x * (c.flipX ? -1.0f : 1.0f);
    const float y = (fy - 0.5f) * c.size.y;
    if (c.rotation == 0) return {c.center.x + x, c.center.y + y};
    const float r = c.rotation * Engine::kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {c.center.x + x * cs - y * sn, c.center.y + x * sn + y * cs};
}

// Where the fill of a filled image ends, as a fraction box (x0, y0, x1, y1) with y down.
void FillBox(const DrawCommand& c, float& x0, float& y0, float& x1, float& y1) {
    // Describes the picture before mirroring; callers apply `flipX` themselves. A quarter filled
    // horizontally from origin 1 gives x0 = 0.75 and x1 = 1. A radial fill keeps the whole box, as
    // Radial works out its own shape.
    x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    if (!c.filled) return;
    if (c.fillMethod == FillMethod::Horizontal) {
        if (c.fillOrigin == 1)
            x0 = 1 - c.fillAmount;
        else
            x1 = c.fillAmount;
    } else if (c.fillMethod == FillMethod::Vertical) {
        if (c.fillOrigin == 1)
            y1 = c.fillAmount;  // from the top
        else
            y0 = 1 - c.fillAmount;
    }
}

// Copies the viewport's rows of `output` to `kept` (same size as the viewport), or back.
void CopyViewport(SDL_Surface& output, const SDL_Rect& viewport, SDL_Surface& kept, bool back) {
    // Cuts the copy where the viewport runs past the output's right or bottom edge. The viewport's
    // x and y must not be negative, as nothing here cuts the left or top.
    const int w = std::min({viewport.w, kept.w, output.w - viewport.x});
    const int h = std::min({viewport.h, kept.h, output.h - viewport.y});
    if (w <= 0 || h <= 0) return;
    // Goes row by row because the two surfaces may have different pitches, which count bytes; both
    // hold 4 bytes a pixel.
    for (int y = 0; y < h; ++y) {
        auto* shown = static_cast<Uint8*>(output.pixels) +
                      static_cast<std::ptrdiff_t>(viewport.y + y) * output.pitch +
                      static_cast<std::ptrdiff_t>(viewport.x) * 4;
        auto* copy = static_cast<Uint8*>(kept.pixels) + static_cast<std::ptrdiff_t>(y) * kept.pitch;
        std::memcpy(back ? shown : copy, back ? copy : shown, static_cast<std::size_t>(w) * 4);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer) {}

// The underlay texture belongs to `renderer_`, which is not destroyed here, so this object has to
// go before the renderer does.
SdlRenderer::~SdlRenderer() {
    if (underlay_) SDL_DestroyTexture(underlay_);
    if (straightUnderlay_) SDL_FreeSurface(straightUnderlay_);
}

// Null goes back to drawing through SDL. The surface is borrowed and must outlive its use here.
// Both caches are told, because the blitter reads a picture's pixels and not its texture.
void SdlRenderer::DrawStraightInto(SDL_Surface* output) {
    // Our blitter writes 32-bit ARGB (a window's XRGB ignores the alpha byte); any other surface
    // stays with SDL's own drawing.
    if (output && ((output->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                    output->format->format != SDL_PIXELFORMAT_RGB888) ||
                   SDL_MUSTLOCK(output)))
        output = nullptr;
    output_ = output;
    sprites_.KeepPixels(output != nullptr);
    texts_.KeepPixels(output != nullptr);
}

PixelTarget SdlRenderer::StraightTarget() {
    // Anything SDL still has queued must land first, or an earlier fill would later paint over the
    // pixels written now.
    SDL_RenderFlush(renderer_);
    PixelTarget target;
    target.pitch = output_->pitch / 4;
    // Moves the origin to the viewport's corner, so the blitter takes the same coordinates as the
    // SDL calls. A viewport at (100, 50) with a pitch of 1920 pixels starts at pixel 96100.
    target.pixels = static_cast<Uint32*>(output_->pixels) +
                    static_cast<std::ptrdiff_t>(viewport_.y) * target.pitch + viewport_.x;
    const SDL_Rect inside{0, 0, std::min(viewport_.w, output_->w - viewport_.x),
                          std::min(viewport_.h, output_->h - viewport_.y)};
    // `clip_` is the current command's clip, set by DrawCommands. SDL's own clip has no hold on
    // direct writes, so this rectangle is what keeps them inside the picture and the surface.
    if (!SDL_IntersectRect(&clip_, &inside, &target.clip)) target.clip = {0, 0, 0, 0};
    return target;
}

// Copies the picture as drawn so far into a surface that is reused while the viewport keeps its
// size. False means there was no memory for it, and the caller then keeps no underlay.
bool SdlRenderer::KeepStraightUnderlay() {
    SDL_RenderFlush(renderer_);
    if (straightUnderlay_ && (straightUnderlay_->w != viewport_.w || straightUnderlay_->h != viewport_.h)) {
        SDL_FreeSurface(straightUnderlay_);
        straightUnderlay_ = nullptr;
    }
    if (!straightUnderlay_)
        straightUnderlay_ =
            SDL_CreateRGBSurfaceWithFormat(0, viewport_.w, viewport_.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!straightUnderlay_) return false;
    CopyViewport(*output_, viewport_, *straightUnderlay_, false);
    return true;
}

void SdlRenderer::RestoreStraightUnderlay() {
    // Draw has queued a clear by now; left in the queue, it would wipe the restored picture
    // afterwards.
    SDL_RenderFlush(renderer_);
    CopyViewport(*output_, viewport_, *straightUnderlay_, true);
}

// Counts the leading commands that equal the last frame's: A B C D after A B X D gives 2, since D
// may lie over the changed one. A new clear colour or size gives 0. Each call replaces the
// remembered frame, so it must run once per Draw, for damaged regions too.
std::size_t SdlRenderer::StillCommands(const Engine::DrawList& list, const SDL_Rect& viewport) {
    hashes_.clear();
    for (const DrawCommand& c : list.commands) hashes_.push_back(Engine::CommandHash(c));
    const SDL_Color clear = ToSdl(list.clearColor);
    // Alpha is left out, as the picture is cleared with 255 whatever the colour says: (255, 128,
    // 0) gives 0xFF8000.
    const std::uint32_t clearKey = std::uint32_t{clear.r} << 16 | std::uint32_t{clear.g} << 8 | clear.b;
    std::size_t still = 0;
    if (clearKey == lastClear_ && viewport.w == lastWidth_ && viewport.h == lastHeight_) {
        const std::size_t n = std::min(hashes_.size(), lastHashes_.size());
        while (still < n && hashes_[still] == lastHashes_[still]) ++still;
    }
    // The underlay holds only commands that matched on every frame since it was made.
    if (still < underlayCount_) underlayCount_ = 0;
    // The swap remembers this frame's hashes and keeps the other vector's storage for the next
    // frame.
    std::swap(hashes_, lastHashes_);
    lastClear_ = clearKey;
    lastWidth_ = viewport.w;
    lastHeight_ = viewport.h;
    return still;
}

// Takes one of three ways: restore the underlay and draw what follows it, build a new underlay
// from the leading commands, or clear and draw everything. `still` comes from StillCommands, which
// has already dropped an underlay that no longer matches.
void SdlRenderer::DrawWhole(const Engine::DrawList& list, const Engine::Rect& screen,
                            const SDL_Rect& viewport, std::size_t still) {
    // Fewer commands than this cost less to draw than the underlay's extra copy.
    constexpr std::size_t kWorthKeeping = 24;
    // A few more commands settled: not worth a new underlay yet.
    constexpr std::size_t kWorthRemaking = 16;
    const SDL_Color clear = ToSdl(list.clearColor);
    underlaid_ = 0;
    // With 30 commands in the underlay, 30 to 45 settled ones reuse it and 46 build a new one.
    if (underlayCount_ > 0 && still < underlayCount_ + kWorthRemaking) {
        if (output_) {
            RestoreStraightUnderlay();
        } else {
            // Copied without blending, the underlay replaces the viewport's pixels, so no fill is
            // needed before it.
            SDL_SetTextureBlendMode(underlay_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, underlay_, nullptr, nullptr);
        }
        underlaid_ = underlayCount_;
        DrawCommands(list, screen, false, true, underlayCount_);
        return;
    }
    // Given up before rebuilding, so a failure further down leaves no count pointing at an
    // outdated picture.
    underlayCount_ = 0;
    if (still >= kWorthKeeping && output_) {
        // Straight drawing: the leading commands go onto the picture itself, then a copy is kept.
        const std::size_t standIns = standIns_.size();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        // A null rectangle fills the viewport, which leaves the bars around it alone.
        SDL_RenderFillRect(renderer_, nullptr);
        DrawCommands(list, screen, false, true, 0, still);
        if (KeepStraightUnderlay() && standIns_.size() == standIns) underlayCount_ = still;
        // Set even when no copy was kept; `underlayCount_` alone decides what the next frame may
        // reuse.
        underlaid_ = still;
        DrawCommands(list, screen, false, true, still);
        return;
    }
    if (still >= kWorthKeeping) {
        int w = 0, h = 0;
        if (underlay_) SDL_QueryTexture(underlay_, nullptr, nullptr, &w, &h);
        if (underlay_ && (w != viewport.w || h != viewport.h)) {
            SDL_DestroyTexture(underlay_);
            underlay_ = nullptr;
        }
        if (!underlay_)
            underlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          viewport.w, viewport.h);
        // When the texture or the switch to it fails, control drops to the plain drawing at the
        // end.
        if (underlay_ && SDL_SetRenderTarget(renderer_, underlay_) == 0) {
            const std::size_t standIns = standIns_.size();
            // The texture is as large as the picture, so with its full area as the viewport the
            // commands keep their positions.
            SDL_RenderSetViewport(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            SDL_RenderFillRect(renderer_, nullptr);
            DrawCommands(list, screen, false, true, 0, still);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            // The copy below fills the current viewport, which must be the picture's place in the
            // window again.
            SDL_RenderSetViewport(renderer_, &viewport);
            // A picture still waiting for its own size would stay blurred in the underlay.
            if (standIns_.size() == standIns) underlayCount_ = still;
            SDL_SetTextureBlendMode(underlay_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, underlay_, nullptr, nullptr);
            underlaid_ = still;
            DrawCommands(list, screen, false, true, still);
            return;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    DrawCommands(list, screen, false, true);
}

void SdlRenderer::Draw(const Engine::DrawList& list, const SDL_Rect& viewport,
                       const std::vector<Engine::Rect>* regions) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color clear = ToSdl(list.clearColor);
    const Engine::Rect screen{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    screen_ = screen;
    // StraightTarget and NoteStandIn read `viewport_` and `screen_`, so both are set before any
    // command is drawn.
    viewport_ = viewport;
    standIns_.clear();
    // Null `regions` means a whole frame. Otherwise the picture outside the regions must still be
    // there from the last frame, so nothing is cleared here.
    if (!regions) {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        // One pass when the picture fills the output; bars only around a letterboxed picture.
        const bool fills = viewport.x == 0 && viewport.y == 0 && viewport.w == outW && viewport.h == outH;
        if (fills)
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        else
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetViewport(renderer_, &viewport);
    // Also run for regions, so the remembered hashes stay current and a changed command drops the
    // underlay.
    const std::size_t still = StillCommands(list, viewport);
    if (!regions) {
        DrawWhole(list, screen, viewport, still);
    } else {
        // Each region tests every command against itself: the commands' areas are worked out once.
        bounds_.clear();
        // Kept in the order of `list.commands`; DrawCommands looks them up by the same index.
        for (const DrawCommand& c : list.commands) bounds_.push_back(Engine::CommandBounds(c, screen.width));
        for (const Engine::Rect& region : *regions) {
            // Cut to the picture: the clip is the only bound a region has, and the bars stay black.
            const SDL_Rect r = PixelRect(Engine::Rect::Intersection(region, screen));
            if (r.w <= 0 || r.h <= 0) continue;
            // The clip, the fill and the drawing all use the rounded-out rectangle, so a region
            // with fractional edges leaves no half-cleared pixels along its border.
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            SDL_RenderFillRect(renderer_, &r);
            DrawCommands(list,
                         {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                          static_cast<float>(r.h)},
                         true, false);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    sprites_.EndFrame();
    texts_.EndFrame();
}

void SdlRenderer::AddStandIns(Engine::FrameDamage::Result& damage) const {
    if (damage.full) return;
    // One box around those left: a sprite that moves is drawn anew anyway, and a region per sprite
    // would draw the list once per sprite.
    std::optional<Engine::Rect> box;
    for (const Engine::Rect& shown : standIns_) {
        const bool covered =
            std::any_of(damage.regions.begin(), damage.regions.end(), [&](const Engine::Rect& r) {
                return r.x <= shown.x && r.y <= shown.y && r.x + r.width >= shown.x + shown.width &&
                       r.y + r.height >= shown.y + shown.height;
            });
        if (!covered) box = box ? Engine::Rect::Union(*box, shown) : shown;
    }
    if (box) damage.regions.push_back(*box);
}

void SdlRenderer::DrawCommands(const Engine::DrawList& list, const Engine::Rect& area, bool knownBounds,
                               bool whole, std::size_t first, std::size_t end) {
    // A damaged region in the top-left corner is still only a region: drawing there unclipped would
    // paint over the parts of the picture that are kept from the last frame.
    SDL_Rect current{-1, -1, -1, -1};
    // Callers may pass an end beyond the list, so it is cut here.
    end = std::min(end, list.commands.size());
    for (std::size_t i = first; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        // `bounds_` is filled in for regions alone; a whole frame works each command's bounds out
        // as it goes.
        if (!Overlaps(knownBounds ? bounds_[i] : Engine::CommandBounds(c, area.x + area.width), area))
            continue;
        const Engine::Rect clip = c.clipped ? Engine::Rect::Intersection(c.clip, area) : area;
        const SDL_Rect r = PixelRect(clip);
        if (r.w <= 0 || r.h <= 0) continue;
        // Set whether or not SDL's clip changes below, because direct drawing depends on it.
        clip_ = r;
        // Spares SDL a clip change when consecutive commands share one. `current` starts with a
        // width of -1, which no rectangle that gets here has, so the first command sets its clip.
        if (r.x != current.x || r.y != current.y || r.w != current.w || r.h != current.h) {
            SDL_RenderSetClipRect(renderer_, whole && !c.clipped ? nullptr : &r);
            current = r;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Solid:
                Solid(c);
                break;
            case DrawCommand::Kind::Sprite:
                Sprite(c);
                break;
            case DrawCommand::Kind::Text:
                Label(c);
                break;
        }
    }
}

bool SdlRenderer::Overlaps(const Engine::Rect& bounds, const Engine::Rect& area) {
    // Strict comparisons: areas 0 to 10 and 10 to 20 merely touch and do not overlap.
    return bounds.x < area.x + area.width && bounds.x + bounds.width > area.x &&
           bounds.y < area.y + area.height && bounds.y + bounds.height > area.y;
}

void SdlRenderer::Solid(const DrawCommand& c) {
    // Opaque fills need no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(renderer_, c.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (c.filled && c.fillMethod == FillMethod::Radial360) {
        Radial(c, nullptr);
        return;
    }
    float x0, y0, x1, y1;
    FillBox(c, x0, y0, x1, y1);
    if (c.rotation == 0) {
        const SDL_Color col = ToSdl(c.color);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        const float left = c.center.x - c.size.x * 0.5f, top = c.center.y - c.size.y * 0.5f;
        // Mirrors the filled part within the rectangle: 0 to 0.25 becomes 0.75 to 1.
        const float fx0 = c.flipX ? 1 - x1 : x0, fx1 = c.flipX ? 1 - x0 : x1;
        const SDL_Rect rect = EdgeRounded(left + fx0 * c.size.x, top + y0 * c.size.y, (fx1 - fx0) * c.size.x,
                                          (y1 - y0) * c.size.y);
        if (rect.w <= 0 || rect.h <= 0) return;
        if (output_)
            FillPixels(StraightTarget(), rect, col, col.a < 255);
        else
            SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    // Turned fills go through SDL even when `output_` is set; the next StraightTarget flushes
    // them, which keeps the order.
    Quad(c, nullptr, x0, y0, x1, y1);
}

void SdlRenderer::NoteStandIn(const DrawCommand& c) {
    const Engine::Rect shown = Engine::Rect::Intersection(Engine::CommandBounds(c, screen_.width), screen_);
    if (shown.width > 0 && shown.height > 0) standIns_.push_back(shown);
}

void SdlRenderer::Sprite(const DrawCommand& c) {
    DrawCommand placed = c;
    if (c.preserveAspect && c.sprite) {
        if (const auto native = Engine::SpriteNativeSize(*c.sprite);
            native && native->x > 0 && native->y > 0) {
            // Fits the picture inside the box around the same centre: 50 by 50 in a box of 200 by
            // 100 scales by 2, the smaller of 4 and 2, to 100 by 100.
            const float scale = std::min(c.size.x / native->x, c.size.y / native->y);
            placed.size = {native->x * scale, native->y * scale};
        }
    }
    // Rounded up, so the cache is asked for at least as many pixels as are shown: 40.2 asks for
    // 41.
    const int w = static_cast<int>(std::ceil(placed.size.x));
    const int h = static_cast<int>(std::ceil(placed.size.y));
    if (w <= 0 || h <= 0) return;
    TintedTexture* tinted = c.sprite ? sprites_.Get(*c.sprite, w, h) : nullptr;
    if (sprites_.TakeStandInShown()) NoteStandIn(c);
    if (!tinted) {
        // A missing picture still shows where it belongs; one still being made shows once it is.
        if (!sprites_.lastPending()) Solid(placed);
        return;
    }
    const bool radial = placed.filled && placed.fillMethod == FillMethod::Radial360;
    // Our blitter takes unturned pictures; SDL draws the rest from a texture.
    const bool straight = output_ && tinted->pixels && placed.rotation == 0 && !radial;
    // A texture is asked for only when SDL is to draw; without one the sprite is left out of this
    // frame.
    SDL_Texture* texture = straight ? nullptr : tinted->Texture(renderer_);
    if (!straight && !texture) return;
    tinted->Tint(ToSdl(c.color));
    if (radial) {
        Radial(placed, texture);
        return;
    }
    float x0, y0, x1, y1;
    FillBox(placed, x0, y0, x1, y1);
    const int tw = tinted->width(), th = tinted->height();
    // Turns the fill box into the picture's pixels: with 64 across, 0 to 0.3 takes 19 columns. At
    // least one is taken, as a thin fill would otherwise round to an empty source.
    const SDL_Rect src{static_cast<int>(std::lround(x0 * static_cast<float>(tw))),
                       static_cast<int>(std::lround(y0 * static_cast<float>(th))),
                       std::max(1, static_cast<int>(std::lround((x1 - x0) * static_cast<float>(tw)))),
                       std::max(1, static_cast<int>(std::lround((y1 - y0) * static_cast<float>(th))))};
    const float left = placed.center.x - placed.size.x * 0.5f, top = placed.center.y - placed.size.y * 0.5f;
    const float fx0 = placed.flipX ? 1 - x1 : x0;
    const SDL_FRect dest{left + fx0 * placed.size.x, top + y0 * placed.size.y, (x1 - x0) * placed.size.x,
                         (y1 - y0) * placed.size.y};
    // SDL_RenderCopy cannot mirror, so a flipped sprite drawn by SDL goes on to the call at the
    // end, while our blitter mirrors by itself.
    if (placed.rotation == 0 && (straight || !placed.flipX)) {
        // Whole pixels at the texture's own size blit without scaling; scaled ones round their edges,
        // so pictures side by side meet without a gap.
        SDL_Rect whole = EdgeRounded(dest.x, dest.y, dest.w, dest.h);
        // A 40.2 wide sprite got a 41 pixel picture, but its edges may round to 40; taking 41
        // avoids squeezing it by one column. A partly filled sprite has a narrower `src` and keeps
        // its rounded edges.
        if (src.w == tw && std::abs(dest.w - static_cast<float>(tw)) < 1) whole.w = tw;
        if (src.h == th && std::abs(dest.h - static_cast<float>(th)) < 1) whole.h = th;
        // Blending is skipped when the picture is opaque and the tint's alpha is 255, as the
        // result would be the same.
        if (straight)
            CopyPixels(StraightTarget(), *tinted->pixels, src, whole, ToSdl(c.color),
                       !tinted->opaque || ToSdl(c.color).a != 255, placed.flipX);
        else
            SDL_RenderCopy(renderer_, texture, &src, &whole);
        return;
    }
    // Measured from the corner of `dest`, so a partly filled sprite still turns about the whole
    // sprite's centre. For one 100 wide filled from 0.75 to 1, the pivot's x is 50 - 75 = -25,
    // outside `dest`.
    const SDL_FPoint pivot{placed.center.x - dest.x, placed.center.y - dest.y};
    SDL_RenderCopyExF(renderer_, texture, &src, &dest, placed.rotation, &pivot,
                      placed.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderer::Quad(const DrawCommand& c, SDL_Texture* texture, float u0, float v0, float u1, float v1) {
    const SDL_Color col = ToSdl(c.color);
    // The same fractions serve as position and texture coordinate. PointAt mirrors the position
    // alone, which is what flips the picture.
    const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = PointAt(c, corners[i][0], corners[i][1]);
        vertices[i] = {{p.x, p.y}, col, {corners[i][0], corners[i][1]}};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void SdlRenderer::Radial(const DrawCommand& c, SDL_Texture* texture) {
    // A fan from the centre over the filled angle, each rim point pushed out to the rectangle's edge.
    const float startAngles[4] = {90, 0, -90, 180};  // bottom, right, top, left in y-down degrees
    const float start = startAngles[std::clamp(c.fillOrigin, 0, 3)] * Engine::kDegToRad;
    // With y down, growing angles run clockwise on screen, hence the positive sign for a clockwise
    // fill.
    const float sweep =
        2 * Engine::kPi * std::clamp(c.fillAmount, 0.0f, 1.0f) * (c.fillClockwise ? 1.0f : -1.0f);
    // A full turn has 48 steps of 7.5 degrees, so the sixth from any start falls on a corner of
    // the rectangle. A quarter has 12, and a tiny fill at least 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2 * Engine::kPi) * 48)));
    const SDL_Color col = ToSdl(c.color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back({{PointAt(c, 0.5f, 0.5f).x, PointAt(c, 0.5f, 0.5f).y}, col, {0.5f, 0.5f}});
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(a), dy = std::sin(a);
        // Stretches the direction until its longer part is 0.5: at 0 degrees the point is (1,
        // 0.5), at 45 degrees the corner (1, 1). The longer part of a unit vector is at least
        // about 0.7, so this does not divide by zero.
        const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
        const float fx = 0.5f + dx * reach, fy = 0.5f + dy * reach;
        const Vec2 p = PointAt(c, fx, fy);
        vertices.push_back({{p.x, p.y}, col, {fx, fy}});
        // Vertex 0 is the centre and rim point i sits at index i + 1, so this triangle joins rim
        // points i - 1 and i. The first rim point has no partner yet.
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::Label(const DrawCommand& c) {
    if (!c.text) return;
    // Alignment counts through a 3 by 3 grid row by row: 5 is column 2 (right), row 1 (middle).
    const int column = static_cast<int>(c.alignment) % 3;
    const int row = static_cast<int>(c.alignment) / 3;
    // A wrap width of 0 stands for no wrapping, so a wrapping label narrower than a pixel asks for
    // 1 instead.
    const TextCache::Key key{*c.text, static_cast<int>(std::lround(c.fontPixels)),
                             c.wrap ? std::max(1, static_cast<int>(std::floor(c.size.x))) : 0, column,
                             c.bold};
    float scale = 1;
    TextCache::Rendered* rendered = texts_.Get(key, &scale);
    if (texts_.TakeStandInShown()) NoteStandIn(c);
    if (!rendered) return;
    const bool straight = output_ && rendered->texture.pixels && c.rotation == 0;
    SDL_Texture* texture = straight ? nullptr : rendered->texture.Texture(renderer_);
    if (!straight && !texture) return;
    rendered->texture.Tint(ToSdl(c.color));
    // `scale` brings the cached picture to the wanted size: 30 pixels at 1.5 are shown 45 wide. It
    // stays 1 unless the cache changes it.
    const float w = std::round(static_cast<float>(rendered->width) * scale);
    const float h = std::round(static_cast<float>(rendered->height) * scale);
    const float left = c.center.x - c.size.x * 0.5f, top = c.center.y - c.size.y * 0.5f;
    const float x = column == 0 ? left : column == 1 ? c.center.x - w * 0.5f : left + c.size.x - w;
    const float y = row == 0 ? top : row == 1 ? c.center.y - h * 0.5f : top + c.size.y - h;
    // Whole-pixel positions keep the letters sharp: 45 wide centred on 100 starts at 77.5, which
    // becomes 78.
    const SDL_FRect dest{std::round(x), std::round(y), w, h};
    if (straight) {
        const SDL_Rect all{0, 0, rendered->width, rendered->height};
        const SDL_Rect at{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(w),
                          static_cast<int>(h)};
        // Blended even with an opaque colour, since the space around the letters must let the
        // picture show through.
        CopyPixels(StraightTarget(), *rendered->texture.pixels, all, at, ToSdl(c.color), true, false);
        return;
    }
    if (c.rotation == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
        return;
    }
    // Turns about the centre of the command's rectangle, not of the text, so a label aligned to
    // one side swings with its box.
    const SDL_FPoint pivot{c.center.x - dest.x, c.center.y - dest.y};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dest, c.rotation, &pivot, SDL_FLIP_NONE);
}

}  // namespace Lumora::Platform
