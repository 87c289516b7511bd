#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Collision2D.h"
#include "platform/engine/Object.h"

namespace Lumora::Platform {

// Turns the simulator's begin and end of contact into enter and exit events for the behaviours of
// the two objects, delivered later, outside the simulator's callbacks. A pair that ends and begins
// again before delivery (a collider rebuilt after a scale change) sends nothing; a pair whose kind
// changes while it touches (trigger switched on) exits as the old kind and enters as the new one.
class ContactEvents {
public:
    struct Touch {
        Engine::Ref<Engine::Collider2D> a;
        Engine::Ref<Engine::Collider2D> b;
        bool trigger = false;
        std::vector<Engine::ContactPoint2D> points;  // normals point from a to b
        Engine::Vec2 relativeVelocity;               // b's velocity minus a's
    };

    void Begin(Touch touch);
    void End(const Engine::Ref<Engine::Collider2D>& a, const Engine::Ref<Engine::Collider2D>& b);
    // Handlers may enable, disable or destroy anything, including the colliders being reported.
    void Deliver();
    void Clear();

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Touch touch;
        int touching = 0;
        bool delivered = false;  // an enter went out and its exit has not
        bool deliveredTrigger = false;
        bool queued = false;
    };
    enum class Phase { Enter, Exit };

    static Key KeyOf(const Engine::Ref<Engine::Collider2D>& a, const Engine::Ref<Engine::Collider2D>& b);
    void Queue(const Key& key, Pair& pair);
    static void Send(const Touch& touch, bool trigger, Phase phase);

    std::map<Key, Pair> pairs_;
    std::vector<Key> changed_;
};

}  // namespace Lumora::Platform
