#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/physics/InstallPhysics.h"

namespace Lumora::PhysicsTests {

using namespace Lumora::Engine;

// A headless engine with physics, stepping 60 frames per second unless told otherwise.
struct PhysicsWorld {
    explicit PhysicsWorld(double frameTime = 1.0 / 60.0) : host(frameTime) {
        Lumora::Platform::InstallPhysics(host.engine());
    }
    Lumora::Platform::HeadlessHost host;
};

inline BoxCollider2D& AddBox(std::string name, Vec3 at, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
    GameObject& object = CreateGameObject(std::move(name), parent);
    object.transform().SetLocalPosition(at);
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = size;
    return box;
}

// A dynamic ball: a body with a circle collider.
inline Rigidbody2D& AddBall(std::string name, Vec2 at, float radius = 0.5f) {
    GameObject& object = CreateGameObject(std::move(name));
    object.transform().SetLocalPosition(at);
    auto& body = object.AddComponent<Rigidbody2D>();
    object.AddComponent<CircleCollider2D>().radius = radius;
    return body;
}

// Writes down every physics event its object hears, as "kind:other object".
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision2D> collisions;  // enters; read their values only while the objects live
    std::function<void(Collider2D&)> onTriggerEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        events.push_back("trigger-enter:" + other.gameObject().name);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        events.push_back("trigger-exit:" + other.gameObject().name);
    }
    void OnCollisionEnter2D(const Collision2D& collision) override {
        events.push_back("collision-enter:" + collision.gameObject().name);
        collisions.push_back(collision);
    }
    void OnCollisionExit2D(const Collision2D& collision) override {
        events.push_back("collision-exit:" + collision.gameObject().name);
    }
};

}  // namespace Lumora::PhysicsTests
