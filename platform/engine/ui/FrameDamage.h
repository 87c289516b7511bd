#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Engine {

// Remembers the frame last drawn and finds the screen regions a new frame changes, so a renderer
// that keeps its picture between frames redraws only those.
class FrameDamage {
public:
    struct Result {
        bool full = true;           // redraw everything
        std::vector<Rect> regions;  // otherwise these; none means nothing changed
    };

    static constexpr std::size_t kMaxRegions = 8;

    // Compares with the remembered frame, then remembers this one.
    Result Update(const DrawList& list, int screenWidth, int screenHeight);
    // The next frame is drawn whole (after a resize, or when the picture was lost).
    void Invalidate() { valid_ = false; }

private:
    struct Drawn {
        std::uint64_t hash;
        Rect bounds;
    };

    std::vector<Drawn> previous_;
    std::vector<Drawn> scratch_;  // kept to spare an allocation a frame
    Color previousClear_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace Lumora::Engine
