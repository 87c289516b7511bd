#pragma once

#include <deque>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Services {

// A finger trail for the scratch card: an object named "Mouse Trail" follows the pointer every frame,
// and while the pointer is held a short ribbon of dots narrows and fades behind it.
class SC_TrailCursor : public Engine::Behaviour {
public:
    static constexpr const char* kTrailName = "Mouse Trail";
    // Canvas units per world unit: the 1920-unit screen is ten world units high.
    static constexpr float kUnitsPerWorldUnit = 192;
    static constexpr int kDots = 24;

    Engine::Color trailColor{1, 0, 0.38f, 1};
    float distanceFromCamera = 5;
    float startWidth = 0.1f;
    float endWidth = 0;
    float trailTime = 0.24f;

    Engine::Ref<Engine::GameObject> trail;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Point {
        Engine::Vec2 at;
        double time;
    };
    std::deque<Point> points_;
    std::vector<Engine::Ref<Engine::Image>> dots_;
};

}  // namespace Lumora::Services
