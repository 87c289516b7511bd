#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace Lumora::Core {

// Sets its canvas's width/height match for the screen's pixel size when created. The values come
// from a source the game manager installs (its configuration's default and resolution overrides);
// without one the canvas keeps its own match. Installing a source also sets the canvases already
// made: the first scene builds its canvas before its loader has made the game manager.
class AdjustCanvasToResolution : public Engine::Component {
public:
    using ScalingSource = std::function<float(int screenWidth, int screenHeight)>;

    static void SetScalingSource(ScalingSource source);
    static bool HasScalingSource() { return static_cast<bool>(source_); }

protected:
    void Awake() override;

private:
    void Apply();

    static inline ScalingSource source_;
};

}  // namespace Lumora::Core
