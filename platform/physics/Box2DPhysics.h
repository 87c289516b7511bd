#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/FixtureShape.h"

namespace Lumora::Platform {

// The physics world of one engine on Box2D. It is created on first use and holds a body for every
// Rigidbody2D and for every collider without one. Settings and transforms flow into it at each
// sync; after each fixed step moving bodies write their pose and velocity back. Contact events
// are buffered during a step and delivered right after it.
class Box2DPhysics final : public Engine::PhysicsBackend {
public:
    explicit Box2DPhysics(Engine::Engine& engine);
    ~Box2DPhysics() override;

    Engine::Engine& engine() const { return engine_; }

    // Runs as many fixed steps as `deltaTime` seconds of game time make (carrying the remainder).
    void Advance(double deltaTime);
    // True while some body moves under the simulation, so frames cannot be skipped.
    bool HasMovingBodies() const;

    void Add(Engine::PhysicsComponent& component) override;
    void Remove(Engine::PhysicsComponent& component) override;
    void SyncTransforms() override;
    void OverlapPointAll(Engine::Vec2 point, std::vector<Engine::Collider2D*>& out) override;
    Engine::Collider2D* OverlapPoint(Engine::Vec2 point) override;
    Engine::RaycastHit2D Raycast(Engine::Vec2 origin, Engine::Vec2 direction, float distance) override;

private:
    struct BodyRecord;
    struct ColliderRecord;
    struct JointRecord;
    class Listener;
    // A MovePosition under way during one step.
    struct Move {
        BodyRecord* record;
        Engine::Vec2 target;
    };

    void Step(float seconds);
    void EnsureWorld();
    void SyncBody(BodyRecord& record);
    void SyncCollider(ColliderRecord& record);
    void SyncJoint(JointRecord& record);
    void Reattach(ColliderRecord& record);
    void BuildFixture(ColliderRecord& record, b2Body& body, const FixtureShape& shape);
    void DestroyFixture(ColliderRecord& record);
    void DestroyJoint(JointRecord& record);
    void CreateJoint(JointRecord& record, BodyRecord& own, BodyRecord* connected);
    void ApplyJointTuning(JointRecord& record);
    void ApplyMass(BodyRecord& record);
    void ApplyMaterial(ColliderRecord& record);
    void WakeOverlapping(b2Body& body);
    void WriteBack();
    BodyRecord* RecordOf(const Engine::Rigidbody2D* component);
    b2Body& Ground();
    // Fills hits_ with the colliders containing the point.
    void Pick(Engine::Vec2 point);
    // Without rigid bodies nothing in the world moves or touches, so it serves only queries: testing
    // each collider where its transform is now finds what a synced world would, without moving the
    // world's copies of every piece that moved since the last query.
    void PickWithoutWorld(Engine::Vec2 point);
    // Nearest the camera first, then the most recently enabled.
    static bool PicksBefore(const ColliderRecord* a, const ColliderRecord* b);

    Engine::Engine& engine_;
    ContactEvents events_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    // A sync moved or rebuilt fixtures the world has not paired up yet.
    bool syncedSinceStep_ = false;
    bool attachmentsDirty_ = false;
    std::uint64_t nextSerial_ = 1;
    double accumulator_ = 0;
    std::vector<ColliderRecord*> hits_;
    std::vector<Move> moved_;
};

}  // namespace Lumora::Platform
