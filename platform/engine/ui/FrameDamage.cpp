/*
 * Finds which parts of the screen differ between two successive draw lists. Update reduces every
 * command to a hash and its bounds, walks the old and new sequences side by side, and collects the
 * bounds of commands without a match. The regions are clipped to the screen and, when too many or
 * too large, give way to one box or a full redraw. Each call replaces the remembered frame, so a
 * result is relative to the call before it.
 */
#include "platform/engine/ui/FrameDamage.h"

#include <algorithm>

namespace Lumora::Engine {
namespace {

// How far ahead the comparison looks to line the two frames up again after a difference.
constexpr std::size_t kLookAhead = 48;
// Past this share of the screen a full redraw is as cheap.
constexpr float kFullShare = 0.6f;

// Overlaps counts touching edges, so spans 0..10 and 10..20 become 0..20. The loop restarts after
// an erase because the iterator is no longer valid, and it ends because each merge removes a
// region.
void AddRegion(std::vector<Rect>& regions, Rect r) {
    if (r.width <= 0 || r.height <= 0) return;
    // Merging can make a region reach others, so keep merging until it stands alone.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = regions.begin(); it != regions.end(); ++it) {
            if (it->Overlaps(r)) {
                r = Rect::Union(*it, r);
                regions.erase(it);
                merged = true;
                break;
            }
        }
    }
    regions.push_back(r);
}

}  // namespace

FrameDamage::Result FrameDamage::Update(const DrawList& list, int screenWidth, int screenHeight) {
    std::vector<Drawn>& current = scratch_;
    current.clear();
    for (const DrawCommand& c : list.commands) {
        current.push_back({CommandHash(c), CommandBounds(c, static_cast<float>(screenWidth))});
    }

    Result result;
    // Otherwise Result keeps its default of a full redraw. A changed clear colour can show
    // anywhere, so it rules out a comparison too.
    const bool comparable =
        valid_ && width_ == screenWidth && height_ == screenHeight && list.clearColor == previousClear_;
    if (comparable) {
        result.full = false;
        std::size_t i = 0, j = 0;
        while (i < previous_.size() || j < current.size()) {
            if (i < previous_.size() && j < current.size() && previous_[i].hash == current[j].hash) {
                ++i, ++j;
                continue;
            }
            // Find where the frames meet again: an old command dropped, a new one added, or both.
            std::size_t skipOld = kLookAhead + 1, skipNew = kLookAhead + 1;
            // With old A B C and new A C, the walk stops at B against C, finds C one step ahead in
            // the old frame, and damages only B's bounds.
            for (std::size_t k = 1; k <= kLookAhead && j < current.size() && i + k < previous_.size(); ++k) {
                if (previous_[i + k].hash == current[j].hash) {
                    skipOld = k;
                    break;
                }
            }
            for (std::size_t k = 1; k <= kLookAhead && i < previous_.size() && j + k < current.size(); ++k) {
                if (current[j + k].hash == previous_[i].hash) {
                    skipNew = k;
                    break;
                }
            }
            // The shorter skip wins, since it gives up fewer commands; a tie drops old ones.
            if (skipOld <= kLookAhead && skipOld <= skipNew) {
                for (std::size_t k = 0; k < skipOld; ++k) AddRegion(result.regions, previous_[i + k].bounds);
                i += skipOld;
            } else if (skipNew <= kLookAhead) {
                for (std::size_t k = 0; k < skipNew; ++k) AddRegion(result.regions, current[j + k].bounds);
                j += skipNew;
            } else {
                // No meeting point in reach: treated as a replacement, so a moved sprite damages
                // both its old and its new place. This branch also drains whichever list is
                // longer.
                if (i < previous_.size()) AddRegion(result.regions, previous_[i++].bounds);
                if (j < current.size()) AddRegion(result.regions, current[j++].bounds);
            }
        }
        const Rect screen{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
        for (Rect& r : result.regions) r = Rect::Intersection(r, screen);
        std::erase_if(result.regions, [](const Rect& r) { return r.width <= 0 || r.height <= 0; });
        // Many scattered changes (particles, say) become their enclosing box.
        if (result.regions.size() > kMaxRegions) {
            Rect all = result.regions.front();
            for (const Rect& r : result.regions) all = Rect::Union(all, r);
            result.regions = {all};
        }
        float area = 0;
        // The regions do not overlap after merging, so summing their areas counts no pixel twice.
        for (const Rect& r : result.regions) area += r.width * r.height;
        if (area > kFullShare * screen.width * screen.height) {
            result.full = true;
            result.regions.clear();
        }
    }
    // The old frame's storage moves into scratch_ and is reused by the next call.
    previous_.swap(current);
    previousClear_ = list.clearColor;
    width_ = screenWidth;
    height_ = screenHeight;
    valid_ = true;
    return result;
}

}  // namespace Lumora::Engine
