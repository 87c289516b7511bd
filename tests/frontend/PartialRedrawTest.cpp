/*
 * Runs every pairing of a damaged region with an output layout through two software-rendered
 * canvases. One canvas draws a first picture whole and then the changed picture for the damaged
 * region alone; the other draws only the changed picture, whole. The two pictures differ just in
 * the colour of a marker at the region's middle, so any other pixel that differs between the
 * canvases comes from the partial redraw itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"

// A redraw of some regions over the picture kept from the frame before must leave exactly the
// picture a whole redraw gives, wherever the regions lie and wherever the picture sits in its output.
namespace {

using Lumora::Engine::Color;
using Lumora::Engine::DrawCommand;
using Lumora::Engine::DrawList;
using Lumora::Engine::Rect;
using Lumora::Engine::Vec2;

constexpr int kPictureW = 300;
constexpr int kPictureH = 400;

// An output surface with its software renderer, as the window's or the headless picture's.
class Canvas {
public:
    // Each member is built from the one declared before it, so the declaration order matters. If a
    // step fails the later pointers stay null and ok() returns false.
    Canvas(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (sdl_) renderer_ = std::make_unique<Lumora::Platform::SdlRenderer>(sdl_);
    }
    // Teardown runs backwards: our renderer uses the SDL one, which draws into the surface.
    ~Canvas() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The raw pointers are owned, so a copy would free them twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Null regions mean a whole redraw.
    void Draw(const DrawList& list, const SDL_Rect& viewport, const std::vector<Rect>* regions = nullptr) {
        renderer_->Draw(list, viewport, regions);
        // SDL batches its draw commands; without the flush the surface could be read before they
        // have run.
        SDL_RenderFlush(sdl_);
    }
    // Pixels that differ from the other canvas's, over the whole output (bars included).
    int Differing(const Canvas& other) const {
        int count = 0;
        for (int y = 0; y < surface_->h; ++y) {
            // The pitch is in bytes and a pixel takes four, hence the division. Both canvases must
            // have the same size, since this one's bounds are used for both.
            const auto* a = static_cast<const Uint32*>(surface_->pixels) + y * surface_->pitch / 4;
            const auto* b =
                static_cast<const Uint32*>(other.surface_->pixels) + y * other.surface_->pitch / 4;
            // Equal rows are skipped whole, which keeps the common case quick.
            if (std::memcmp(a, b, static_cast<std::size_t>(surface_->w) * 4) == 0) continue;
            for (int x = 0; x < surface_->w; ++x) count += a[x] != b[x];
        }
        return count;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Lumora::Platform::SdlRenderer> renderer_;
};

DrawCommand Solid(Vec2 center, Vec2 size, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Solid;
    c.center = center;
    c.size = size;
    c.color = color;
    return c;
}

// A picture like a screen's: a full-screen backdrop (what a wrongly unclipped redraw spreads over
// everything), a sprite and a block in the middle, and a marker in `region` whose colour changes.
DrawList Frame(const Rect& region, const std::string& sprite, bool changed) {
    DrawList list;
    list.clearColor = {0.1f, 0.1f, 0.2f, 1};
    list.commands.push_back(
        Solid({kPictureW / 2.0f, kPictureH / 2.0f}, {kPictureW, kPictureH}, {0.3f, 0.2f, 0.5f, 1}));
    DrawCommand candy;
    candy.kind = DrawCommand::Kind::Sprite;
    // The command keeps a pointer, so the caller's string must outlive the list.
    candy.sprite = &sprite;
    // The sprite spans 102 to 198 across and 152 to 248 down. Of the test's regions only the whole
    // picture reaches it; in the other cases it has to survive from the frame before.
    candy.center = {150, 200};
    candy.size = {96, 96};
    candy.color = Color::White();
    list.commands.push_back(candy);
    list.commands.push_back(Solid({80, 320}, {60, 40}, {0.9f, 0.8f, 0.1f, 1}));
    // For the region {120, 0, 60, 50} this is (150, 25), so the 20 x 20 marker lies well within
    // it. For the region hanging over the top-left it is (0, -5), and only a corner of the marker
    // shows.
    const Vec2 middle{region.x + region.width / 2, region.y + region.height / 2};
    list.commands.push_back(
        Solid(middle, {20, 20}, changed ? Color{0.1f, 0.9f, 0.2f, 1} : Color{0.9f, 0.1f, 0.1f, 0.5f}));
    return list;
}

TEST(PartialRedraw, RegionsAtEveryCornerAndEdgeGiveTheWholeRedrawsPicture) {
    // This test does not use the shared fixture, so it sets the resource root itself.
    Lumora::Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
    const Lumora::Platform::SdlLibraries sdl(false);
    const std::string sprite = "Game/RedCandy";
    struct Case {
        const char* name;
        Rect region;
    };
    const float w = kPictureW, h = kPictureH;
    // Regions are in picture coordinates, without the viewport's offset, so the same cases serve
    // every output.
    const std::vector<Case> regions = {
        {"top-left corner", {0, 0, 60, 50}},
        {"top edge", {120, 0, 60, 50}},
        {"top-right corner", {w - 60, 0, 60, 50}},
        {"right edge", {w - 60, 170, 60, 50}},
        {"bottom-right corner", {w - 60, h - 50, 60, 50}},
        {"bottom edge", {120, h - 50, 60, 50}},
        {"bottom-left corner", {0, h - 50, 60, 50}},
        {"left edge", {0, 170, 60, 50}},
        {"inside", {200, 250, 60, 50}},
        {"hanging over the top-left", {-30, -30, 60, 50}},
        {"hanging over the bottom-right", {w - 30, h - 25, 60, 50}},
        {"the whole picture", {0, 0, w, h}},
    };
    struct Output {
        const char* name;
        int w, h;
        SDL_Rect viewport;
    };
    // With 40 px bars at the sides, a region at the picture's left edge starts at output column
    // 40. A clip that ignored the offset would miss part of the region and touch the bar.
    const std::vector<Output> outputs = {
        {"filling its output", kPictureW, kPictureH, {0, 0, kPictureW, kPictureH}},
        {"between bars left and right", kPictureW + 80, kPictureH, {40, 0, kPictureW, kPictureH}},
        {"between bars above and below", kPictureW, kPictureH + 60, {0, 30, kPictureW, kPictureH}},
    };
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        for (const Case& c : regions) {
            SCOPED_TRACE(c.name);
            // New canvases for each case keep one region's pixels from hiding a fault in the next.
            Canvas partial(output.w, output.h), whole(output.w, output.h);
            ASSERT_TRUE(partial.ok() && whole.ok());
            // This whole draw supplies the old picture that the partial one below builds on.
            partial.Draw(Frame(c.region, sprite, false), output.viewport);
            const DrawList next = Frame(c.region, sprite, true);
            const std::vector<Rect> damaged = {c.region};
            partial.Draw(next, output.viewport, &damaged);
            whole.Draw(next, output.viewport);
            EXPECT_EQ(partial.Differing(whole), 0);
        }
    }
}

}  // namespace
