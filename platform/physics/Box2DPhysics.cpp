/*
 * Mirrors the game's rigid bodies, colliders and joints into a Box2D world, steps that world and
 * writes the results back. Add and Remove keep a record per component; SyncTransforms compares
 * each record with its component and passes on the differences, creating Box2D objects when first
 * needed. Advance cuts frame time into fixed steps, and each Step syncs, simulates, writes back,
 * then delivers the contacts the listener gathered. Queries sync first too, except point picks
 * while no rigid body exists, which test the shapes directly.
 */
#include "platform/physics/Box2DPhysics.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/physics/Box2DConvert.h"

namespace Lumora::Platform {
namespace {

using Engine::Collider2D;
using Engine::DistanceJoint2D;
using Engine::HingeJoint2D;
using Engine::Joint2D;
using Engine::PhysicsComponent;
using Engine::Rigidbody2D;
using Engine::RigidbodyType2D;
using Engine::Vec2;

// Solver passes per step: more of them make stacks and joints firmer and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Frame times that add up to a step within this much still make the step (1/144 s x 144 = 1 s).
constexpr double kStepTolerance = 1e-9;
// An unlimited ray stops here.
constexpr float kMaxRayLength = 1e5f;

// A value outside the enum also ends up static.
b2BodyType TypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            break;
    }
    return b2_staticBody;
}

// The collider's own material wins over its body's; with neither, the engine's default applies.
Engine::PhysicsMaterial2D MaterialOf(const Collider2D& collider, const Rigidbody2D* body) {
    if (collider.sharedMaterial) return *collider.sharedMaterial;
    if (body && body->sharedMaterial) return *body->sharedMaterial;
    return {};
}

// Both sides are compared as PhysicsComponent pointers, so Remove can search with the base type
// and RecordOf with the derived one. Gives end() when the component has no record.
template <class Record, class Component>
auto Find(std::vector<std::unique_ptr<Record>>& records, const Component* component) {
    return std::find_if(records.begin(), records.end(), [&](const auto& r) {
        return static_cast<const PhysicsComponent*>(r->component) == component;
    });
}

// Constant time, but the order of the list changes. The records themselves stay where they are on
// the heap, which matters because fixtures, colliders and joints hold their addresses.
template <class Record>
void SwapErase(std::vector<std::unique_ptr<Record>>& records,
               typename std::vector<std::unique_ptr<Record>>::iterator it) {
    std::iter_swap(it, records.end() - 1);
    records.pop_back();
}

}  // namespace

// The body is null until the first sync. The remembered values let SyncBody tell a change made by
// the game from a result the simulator produced.
struct Box2DPhysics::BodyRecord {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    BodyPose pose;  // of the transform, when body and transform last agreed
    // As last exchanged with the component; a difference is the game setting them.
    Vec2 velocity;
    float angularVelocity = 0;
    float mass = 0;
    // Set whenever Box2D has recomputed the mass from fixture densities or the wanted mass
    // changed; ApplyMass clears it.
    bool massDirty = true;
};

// The fixture sits on the owner's body, or on ownBody when there is no owner. Its user data holds
// this record's address, so the record must outlive the fixture.
struct Box2DPhysics::ColliderRecord {
    Collider2D* component = nullptr;
    Engine::Ref<Collider2D> ref;
    std::uint64_t serial = 0;  // enable order, for picking
    bool attached = false;     // `owner` has been worked out
    BodyRecord* owner = nullptr;
    b2Body* ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    BodyPose ownPose;
    b2Fixture* fixture = nullptr;
    FixtureShape shape;
    bool shaped = false;  // `shape` is what the fixture (or its absence) reflects
    // Refreshed by each sync or by PickWithoutWorld, and read by PicksBefore to order the hits.
    float worldZ = 0;
};

namespace {

enum class JointKind { Hinge, Distance };

// What a joint is built from. Box2D takes the bodies and anchors only at creation, so a difference
// in any field makes SyncJoint rebuild the joint.
struct JointStructure {
    // Addresses of BodyRecords, used only for comparison; Remove finds the joints of a departing
    // body by them.
    const void* own = nullptr;
    const void* connected = nullptr;
    Engine::HandleId connectedId;
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool autoConfigureConnectedAnchor = false;
    bool enableCollision = false;
    bool autoConfigureDistance = false;

    friend bool operator==(const JointStructure&, const JointStructure&) = default;
};

// Settings a live joint takes without being rebuilt.
struct JointTuning {
    bool useMotor = false;
    Engine::JointMotor2D motor;
    bool useLimits = false;
    Engine::JointAngleLimits2D limits;
    float distance = 0;
    bool maxDistanceOnly = false;

    friend bool operator==(const JointTuning&, const JointTuning&) = default;
};

// Taken both to compare in SyncJoint and to remember in CreateJoint, so a field added here takes
// part in both.
JointStructure StructureOf(const Joint2D& joint, const void* own, const void* connected) {
    JointStructure s;
    s.own = own;
    s.connected = connected;
    s.connectedId = joint.connectedBody.id();
    s.anchor = joint.anchor;
    s.connectedAnchor = joint.connectedAnchor;
    s.autoConfigureConnectedAnchor = joint.autoConfigureConnectedAnchor;
    s.enableCollision = joint.enableCollision;
    if (const auto* distance = dynamic_cast<const DistanceJoint2D*>(&joint)) {
        s.autoConfigureDistance = distance->autoConfigureDistance;
    }
    return s;
}

// The kind, fixed in Add, decides the cast. Fields of the other kind keep their defaults and so
// never show up as a difference.
JointTuning TuningOf(const Joint2D& joint, JointKind kind) {
    JointTuning t;
    if (kind == JointKind::Hinge) {
        const auto& hinge = static_cast<const HingeJoint2D&>(joint);
        t.useMotor = hinge.useMotor;
        t.motor = hinge.motor;
        t.useLimits = hinge.useLimits;
        t.limits = hinge.limits;
    } else {
        const auto& distance = static_cast<const DistanceJoint2D&>(joint);
        t.distance = distance.distance;
        t.maxDistanceOnly = distance.maxDistanceOnly;
    }
    return t;
}

}  // namespace

struct Box2DPhysics::JointRecord {
    Joint2D* component = nullptr;
    JointKind kind = JointKind::Hinge;
    b2Joint* joint = nullptr;
    JointStructure structure;
    JointTuning tuning;
    // False after a rebuild, so the new joint gets its settings even if they equal the old ones.
    bool tuned = false;
};

// Records contacts as the simulator reports them; nothing here calls game code.
class Box2DPhysics::Listener final : public b2ContactListener {
public:
    explicit Listener(ContactEvents& events) : events_(events) {}

    // Box2D reports a contact before it resolves it, so the velocities read here are those of the
    // approach. The touch carries Refs and copied values because it is delivered after the step,
    // when the b2Contact may be gone.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        ContactEvents::Touch touch;
        touch.a = RecordOf(*fixtureA).ref;
        touch.b = RecordOf(*fixtureB).ref;
        touch.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        // Box2D computes no manifold for sensors, so a trigger touch has neither points nor a
        // relative velocity.
        if (!touch.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            const int count = contact->GetManifold()->pointCount;
            for (int i = 0; i < count; ++i)
                touch.points.push_back({FromB2(manifold.points[i]), FromB2(manifold.normal)});
            // Without a contact point the centre of B stands in, since manifold.points then holds
            // nothing usable. The velocity is B's minus A's: with A at rest and B falling at (0,
            // -5) it is (0, -5).
            const b2Vec2 at = count > 0 ? manifold.points[0] : fixtureB->GetBody()->GetWorldCenter();
            touch.relativeVelocity = FromB2(fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                            fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(at));
        }
        events_.Begin(std::move(touch));
    }

    // Also runs outside a step, when a touching fixture is destroyed or its body is disabled. It
    // reads the records through the fixtures, which is why both records must still exist at that
    // moment.
    void EndContact(b2Contact* contact) override {
        events_.End(RecordOf(*contact->GetFixtureA()).ref, RecordOf(*contact->GetFixtureB()).ref);
    }

    static ColliderRecord& RecordOf(b2Fixture& fixture) {
        // Box2D keeps user data as an integer; it holds the record's address.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return *reinterpret_cast<ColliderRecord*>(fixture.GetUserData().pointer);
    }

private:
    ContactEvents& events_;
};

// No world is made yet; EnsureWorld creates it at the first sync, with the gravity set by then.
Box2DPhysics::Box2DPhysics(Engine::Engine& engine)
    : engine_(engine), listener_(std::make_unique<Listener>(events_)) {}

Box2DPhysics::~Box2DPhysics() {
    for (auto& r : bodies_) Release(*r->component);
    for (auto& r : colliders_) Release(*r->component);
    for (auto& r : joints_) Release(*r->component);
    events_.Clear();
    // Reset in the destructor body, the world ends before any member is destroyed, the listener it
    // points to included.
    world_.reset();
}

// ----- membership -----

void Box2DPhysics::Add(PhysicsComponent& component) {
    // Add makes only the record. The Box2D object follows at the next sync, so position and
    // settings may still change until then.
    if (auto* body = dynamic_cast<Rigidbody2D*>(&component)) {
        auto record = std::make_unique<BodyRecord>();
        record->component = body;
        bodies_.push_back(std::move(record));
        // The new body may be the one that existing colliders now belong to, so all of them look
        // up their owner again.
        attachmentsDirty_ = true;
    } else if (auto* collider = dynamic_cast<Collider2D*>(&component)) {
        auto record = std::make_unique<ColliderRecord>();
        record->component = collider;
        record->ref = collider;
        record->serial = nextSerial_++;
        colliders_.push_back(std::move(record));
    } else if (auto* joint = dynamic_cast<Joint2D*>(&component)) {
        auto record = std::make_unique<JointRecord>();
        record->component = joint;
        // Any joint that is not a hinge is taken for a distance joint and cast to one later, so a
        // further joint type needs its own kind here.
        record->kind = dynamic_cast<HingeJoint2D*>(joint) ? JointKind::Hinge : JointKind::Distance;
        joints_.push_back(std::move(record));
    }
}

// Lets go of the Box2D objects before the record is freed, since ending a contact still reads the
// collider records. A component without a record is ignored.
void Box2DPhysics::Remove(PhysicsComponent& component) {
    if (auto it = Find(bodies_, &component); it != bodies_.end()) {
        BodyRecord& record = **it;
        // Box2D frees a body's joints and fixtures along with it, so the records that point to
        // them are cleared first; otherwise they would keep dangling pointers.
        for (auto& joint : joints_) {
            if (joint->structure.own == &record || joint->structure.connected == &record)
                DestroyJoint(*joint);
        }
        for (auto& collider : colliders_) {
            if (collider->owner != &record) continue;
            DestroyFixture(*collider);
            collider->owner = nullptr;
        }
        if (record.body) world_->DestroyBody(record.body);
        SwapErase(bodies_, it);
        // The orphaned colliders may now belong to another body or need a static one of their own.
        attachmentsDirty_ = true;
    } else if (auto it = Find(colliders_, &component); it != colliders_.end()) {
        ColliderRecord& record = **it;
        // Before the body goes, so that its touching contacts end while the record can still be
        // read.
        DestroyFixture(record);
        if (record.ownBody) world_->DestroyBody(record.ownBody);
        SwapErase(colliders_, it);
    } else if (auto it = Find(joints_, &component); it != joints_.end()) {
        DestroyJoint(**it);
        SwapErase(joints_, it);
    }
}

// Null both for no component and for one that has no record here. The search is linear in the
// number of bodies.
Box2DPhysics::BodyRecord* Box2DPhysics::RecordOf(const Rigidbody2D* component) {
    if (!component) return nullptr;
    auto it = Find(bodies_, component);
    return it == bodies_.end() ? nullptr : it->get();
}

// ----- sync -----

void Box2DPhysics::EnsureWorld() {
    if (world_) return;
    world_ = std::make_unique<b2World>(ToB2(settings().gravity));
    world_->SetContactListener(listener_.get());
}

// The body that joints without a connected body hang on. A default definition is static at the
// origin without rotation, so its local points equal world points, and having no fixture it
// collides with nothing.
b2Body& Box2DPhysics::Ground() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return *ground_;
}

// The order matters: colliders need their owner's body and pose, masses need the finished set of
// fixtures, and joints need the bodies to exist.
void Box2DPhysics::SyncTransforms() {
    EnsureWorld();
    syncedSinceStep_ = true;
    const b2Vec2 gravity = ToB2(settings().gravity);
    if (world_->GetGravity() != gravity) {
        world_->SetGravity(gravity);
        // Box2D does not apply gravity to sleeping bodies, so without this a body at rest would
        // ignore the change.
        for (auto& r : bodies_) {
            if (r->body) r->body->SetAwake(true);
        }
    }
    for (auto& r : bodies_) SyncBody(*r);
    // The flag is copied and cleared first, so that every collider in this pass is reattached, not
    // only the first.
    const bool reattach = attachmentsDirty_;
    attachmentsDirty_ = false;
    for (auto& r : colliders_) {
        if (reattach || !r->attached) Reattach(*r);
        SyncCollider(*r);
    }
    // Adding or destroying a fixture makes Box2D recompute the mass from density, so the wanted
    // mass is set after all fixture changes.
    for (auto& r : bodies_) ApplyMass(*r);
    for (auto& r : joints_) SyncJoint(*r);
}

void Box2DPhysics::SyncBody(BodyRecord& record) {
    Rigidbody2D& rb = *record.component;
    const BodyPose pose = BodyPose::Of(rb.transform());
    const b2BodyType type = TypeOf(rb.bodyType);
    // The first sync builds the body from the component and remembers the same values, so the next
    // one finds no difference.
    if (!record.body) {
        b2BodyDef def;
        def.type = type;
        def.position = ToB2(pose.position);
        def.angle = ToRadians(pose.rotation);
        def.linearVelocity = ToB2(rb.velocity);
        def.angularVelocity = ToRadians(rb.angularVelocity);
        def.linearDamping = rb.linearDrag;
        def.angularDamping = rb.angularDrag;
        def.gravityScale = rb.gravityScale;
        def.fixedRotation = rb.freezeRotation;
        def.enabled = rb.simulated;
        record.body = world_->CreateBody(&def);
        record.pose = pose;
        record.velocity = rb.velocity;
        record.angularVelocity = rb.angularVelocity;
        record.mass = rb.mass;
        record.massDirty = true;
        return;
    }
    b2Body& body = *record.body;
    // SetType and SetFixedRotation make Box2D recompute the mass from the fixtures, which
    // overwrites what ApplyMass set.
    if (body.GetType() != type) {
        body.SetType(type);
        record.massDirty = true;
    }
    // The simulator leaves these settings alone, so they are compared with the body itself. Pose
    // and velocity change with each step and are compared with the record instead.
    if (body.GetGravityScale() != rb.gravityScale) body.SetGravityScale(rb.gravityScale);
    if (body.GetLinearDamping() != rb.linearDrag) body.SetLinearDamping(rb.linearDrag);
    if (body.GetAngularDamping() != rb.angularDrag) body.SetAngularDamping(rb.angularDrag);
    if (body.IsFixedRotation() != rb.freezeRotation) {
        body.SetFixedRotation(rb.freezeRotation);
        record.massDirty = true;
    }
    if (body.IsEnabled() != rb.simulated) body.SetEnabled(rb.simulated);
    if (record.mass != rb.mass) {
        record.mass = rb.mass;
        record.massDirty = true;
    }
    // Measured against the last agreed pose, so rounding between degrees and radians does not pass
    // for a move by the game.
    if (pose != record.pose) {
        body.SetTransform(ToB2(pose.position), ToRadians(pose.rotation));
        record.pose = pose;
        if (type != b2_staticBody) body.SetAwake(true);
        // Moving a body does not wake its neighbours, so dynamic bodies asleep at the new place
        // would not react to it.
        WakeOverlapping(body);
    }
    if (rb.velocity != record.velocity) {
        body.SetLinearVelocity(ToB2(rb.velocity));
        record.velocity = rb.velocity;
    }
    if (rb.angularVelocity != record.angularVelocity) {
        body.SetAngularVelocity(ToRadians(rb.angularVelocity));
        record.angularVelocity = rb.angularVelocity;
    }
}

// Keeps the fixture when the owner is unchanged, which includes staying without one. Otherwise
// everything tied to the old body is dropped, and the SyncCollider that follows builds anew.
void Box2DPhysics::Reattach(ColliderRecord& record) {
    record.attached = true;
    BodyRecord* owner = RecordOf(record.component->attachedRigidbody());
    if (owner == record.owner) return;
    // Must come before the owner changes, because it marks the old owner's mass as out of date,
    // and before ownBody is destroyed, because that would free the fixture underneath the record.
    DestroyFixture(record);
    if (record.ownBody) {
        world_->DestroyBody(record.ownBody);
        record.ownBody = nullptr;
    }
    record.owner = owner;
}

// Finds the body that carries the collider, works out the shape relative to that body's pose, and
// rebuilds the fixture only if the shape differs from the one last built.
void Box2DPhysics::SyncCollider(ColliderRecord& record) {
    const Collider2D& collider = *record.component;
    const Engine::Transform& transform = collider.transform();
    b2Body* body = nullptr;
    BodyPose bodyPose;
    bool sameObject = true;
    if (record.owner) {
        // Not null here: SyncTransforms has run SyncBody on all bodies before it reaches the
        // colliders.
        body = record.owner->body;
        bodyPose = record.owner->pose;
        sameObject = &record.owner->component->gameObject() == &collider.gameObject();
        record.worldZ = transform.position().z;
    } else {
        const Engine::Vec3 position = transform.position();
        const BodyPose pose{position.xy(), transform.rotation()};
        record.worldZ = position.z;
        if (!record.ownBody) {
            // A default definition is static, so a collider without a rigid body moves only when
            // its transform does.
            b2BodyDef def;
            def.position = ToB2(pose.position);
            def.angle = ToRadians(pose.rotation);
            record.ownBody = world_->CreateBody(&def);
            record.ownPose = pose;
        } else if (pose != record.ownPose) {
            record.ownBody->SetTransform(ToB2(pose.position), ToRadians(pose.rotation));
            record.ownPose = pose;
            WakeOverlapping(*record.ownBody);
        }
        body = record.ownBody;
        bodyPose = record.ownPose;
    }
    const FixtureShape shape = FixtureShape::Of(collider, transform, bodyPose, sameObject);
    // The material is not looked at when shapes are compared, so it is brought up to date
    // separately on the fixture that stays.
    if (record.shaped && shape == record.shape) {
        ApplyMaterial(record);
        return;
    }
    DestroyFixture(record);
    // A degenerate shape gets no fixture but is still remembered as shaped, so it is not tried
    // again until it changes. DestroyFixture clears that flag, hence it is set last.
    if (!shape.degenerate()) BuildFixture(record, *body, shape);
    record.shape = shape;
    record.shaped = true;
}

void Box2DPhysics::BuildFixture(ColliderRecord& record, b2Body& body, const FixtureShape& shape) {
    b2PolygonShape box;
    b2CircleShape circle;
    const Engine::PhysicsMaterial2D material =
        MaterialOf(*record.component, record.owner ? record.owner->component : nullptr);
    b2FixtureDef def;
    // CreateFixture copies the shape, so the two local shapes need not outlive this call.
    def.shape = &shape.Build(box, circle);
    // Only the proportions between the fixtures of a body matter, as ApplyMass scales the total to
    // the wanted mass.
    def.density = 1;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = shape.trigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    record.fixture = body.CreateFixture(&def);
    if (record.owner) record.owner->massDirty = true;
    // A floor or wall that appears does not wake what sleeps there. Any static or kinematic body
    // counts, whether or not a rigid body owns it.
    if (body.GetType() != b2_dynamicBody) WakeOverlapping(body);
}

// Clears `shaped` even without a fixture, so a collider remembered as degenerate is looked at
// again too. Destroying a touching fixture calls EndContact at once, which needs this record and
// its partner's alive.
void Box2DPhysics::DestroyFixture(ColliderRecord& record) {
    record.shaped = false;
    if (!record.fixture) return;
    record.fixture->GetBody()->DestroyFixture(record.fixture);
    record.fixture = nullptr;
    if (record.owner) record.owner->massDirty = true;
}

void Box2DPhysics::ApplyMaterial(ColliderRecord& record) {
    b2Fixture* fixture = record.fixture;
    if (!fixture) return;
    const Engine::PhysicsMaterial2D material =
        MaterialOf(*record.component, record.owner ? record.owner->component : nullptr);
    // Runs at each sync for every unchanged collider, so the walk over the contacts is kept for
    // real changes.
    if (fixture->GetFriction() == material.friction && fixture->GetRestitution() == material.bounciness)
        return;
    fixture->SetFriction(material.friction);
    fixture->SetRestitution(material.bounciness);
    // A contact keeps the friction and restitution mixed when it was created, so existing ones are
    // told to mix again. The list covers the whole body, hence the check for this fixture.
    for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() != fixture && contact->GetFixtureB() != fixture) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

// The body weighs `mass` however large its colliders are; their shape only spreads it.
void Box2DPhysics::ApplyMass(BodyRecord& record) {
    if (!record.massDirty || !record.body) return;
    record.massDirty = false;
    b2Body& body = *record.body;
    // Box2D gives mass only to dynamic bodies. Clearing the flag above loses nothing, since
    // SyncBody sets it again when the type changes.
    if (body.GetType() != b2_dynamicBody) return;
    // Restores the mass, centre and inertia that follow from density 1, so repeated calls do not
    // scale an already scaled result.
    body.ResetMassData();
    b2MassData data;
    body.GetMassData(&data);
    // The floor keeps a zero or negative mass from reaching Box2D.
    const float mass = std::max(record.mass, 1e-4f);
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // out, the rest scaled, and the offset added for the new mass. With mass 2, I 5 and centre (1,
    // 0), 5 - 2 leaves 3; for mass 4 that becomes 6, plus 4 gives 10.
    const float offCentre = mass * b2Dot(data.center, data.center);
    float inertia = 0;
    if (body.GetFixtureList() && data.mass > 0)
        inertia = (data.I - data.mass * b2Dot(data.center, data.center)) * (mass / data.mass);
    data.mass = mass;
    // Box2D requires the inertia about the centre to be positive. Where it is zero or lost in
    // rounding, as with no colliders or a frozen rotation, 0 is passed and the body does not turn.
    data.I = inertia > 1e-6f * (1 + offCentre) ? inertia + offCentre : 0;
    body.SetMassData(&data);
}

// Wakes the dynamic bodies whose boxes meet the box around all fixtures of this body. That can
// include a body that does not touch it. A disabled body is turned away because its fixtures have
// no box to ask for.
void Box2DPhysics::WakeOverlapping(b2Body& body) {
    // Only the bodies of rigid bodies can be dynamic; without any there is nothing to wake.
    if (!body.IsEnabled() || bodies_.empty()) return;
    // A fresh b2AABB is not initialised, so the first fixture sets it and the others extend it.
    b2AABB area;
    bool any = false;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (any) {
            area.Combine(fixture->GetAABB(0));
        } else {
            area = fixture->GetAABB(0);
            any = true;
        }
    }
    if (!any) return;
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* other = fixture->GetBody();
            if (other->GetType() == b2_dynamicBody) other->SetAwake(true);
            // True keeps the query going; false would stop it at the first fixture.
            return true;
        }
    } waker;
    world_->QueryAABB(&waker, area);
}

// ----- joints -----

void Box2DPhysics::SyncJoint(JointRecord& record) {
    Joint2D& joint = *record.component;
    BodyRecord* own = RecordOf(joint.attachedRigidbody());
    BodyRecord* connected = RecordOf(joint.connectedBody.get());
    // A connected body that was set and has been destroyed leaves the joint idle, not pinned to the world.
    const bool wantsBody = joint.connectedBody.id() != Engine::HandleId{};
    // Box2D does not allow a joint from a body to itself. With no connected body ever set, the
    // joint is ready and hangs on the ground body.
    const bool ready = own && own->body && own != connected && (!wantsBody || (connected && connected->body));
    // The record stays, so the joint is built again once its bodies are back.
    if (!ready) {
        DestroyJoint(record);
        return;
    }
    if (!record.joint || StructureOf(joint, own, connected) != record.structure) {
        DestroyJoint(record);
        CreateJoint(record, *own, connected);
    }
    ApplyJointTuning(record);
}

// The connected body, or the ground, is A and the joint's own body is B. Anchors are worked out in
// world space first and then turned into each body's local space.
void Box2DPhysics::CreateJoint(JointRecord& record, BodyRecord& own, BodyRecord* connected) {
    Joint2D& joint = *record.component;
    b2Body* bodyA = connected ? connected->body : &Ground();
    b2Body* bodyB = own.body;
    const Vec2 worldAnchor = joint.transform().TransformPoint(joint.anchor).xy();
    const Engine::Transform* connectedTransform = connected ? &connected->component->transform() : nullptr;
    // Written into the component, so the game sees the anchor in use. Without a connected body it
    // is a world point.
    if (joint.autoConfigureConnectedAnchor) {
        joint.connectedAnchor =
            connectedTransform ? connectedTransform->InverseTransformPoint(worldAnchor).xy() : worldAnchor;
    }
    const Vec2 worldConnected = connectedTransform
                                    ? connectedTransform->TransformPoint(joint.connectedAnchor).xy()
                                    : joint.connectedAnchor;
    if (record.kind == JointKind::Hinge) {
        b2RevoluteJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = bodyA->GetLocalPoint(ToB2(worldConnected));
        def.localAnchorB = bodyB->GetLocalPoint(ToB2(worldAnchor));
        // The present relative angle becomes the zero that the hinge's limits count from: with B
        // at 30 degrees and A at 10, a limit of 5 is reached at a difference of 25.
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        def.collideConnected = joint.enableCollision;
        record.joint = world_->CreateJoint(&def);
    } else {
        auto& distance = static_cast<DistanceJoint2D&>(joint);
        // The current gap becomes the length and is written to the component, where TuningOf picks
        // it up straight afterwards.
        if (distance.autoConfigureDistance) distance.distance = (worldAnchor - worldConnected).Length();
        b2DistanceJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorA = bodyA->GetLocalPoint(ToB2(worldConnected));
        def.localAnchorB = bodyB->GetLocalPoint(ToB2(worldAnchor));
        def.length = distance.distance;
        def.minLength = def.length;
        def.maxLength = def.length;
        def.collideConnected = joint.enableCollision;
        record.joint = world_->CreateJoint(&def);
    }
    // Taken after the anchor above was written back; an earlier snapshot would differ at the next
    // sync and cause a needless rebuild.
    record.structure = StructureOf(joint, &own, connected);
    record.tuned = false;
}

void Box2DPhysics::ApplyJointTuning(JointRecord& record) {
    const JointTuning tuning = TuningOf(*record.component, record.kind);
    // Box2D wakes the bodies of a joint when some of these settings change, so equal tuning is not
    // sent again.
    if (record.tuned && tuning == record.tuning) return;
    record.tuning = tuning;
    record.tuned = true;
    if (record.kind == JointKind::Hinge) {
        auto* hinge = static_cast<b2RevoluteJoint*>(record.joint);
        hinge->EnableMotor(tuning.useMotor);
        hinge->SetMotorSpeed(ToRadians(tuning.motor.motorSpeed));
        hinge->SetMaxMotorTorque(tuning.motor.maxMotorTorque);
        hinge->EnableLimit(tuning.useLimits);
        // Box2D requires lower <= upper, so limits entered the wrong way round are swapped.
        const float lower = ToRadians(std::min(tuning.limits.min, tuning.limits.max));
        const float upper = ToRadians(std::max(tuning.limits.min, tuning.limits.max));
        hinge->SetLimits(lower, upper);
    } else {
        auto* distance = static_cast<b2DistanceJoint*>(record.joint);
        // Lower the floor first: the simulator keeps the ceiling at or above it.
        distance->SetMinLength(0);
        distance->SetLength(tuning.distance);
        distance->SetMaxLength(tuning.distance);
        // With distance 3 a rope-like joint may range from 0 to 3, while a rigid one has floor and
        // ceiling both at 3. Box2D keeps lengths from falling below its own small slop.
        distance->SetMinLength(tuning.maxDistanceOnly ? 0 : tuning.distance);
    }
}

// Must run before either body is destroyed, as Box2D frees the joint along with the body.
// Resetting the structure also drops the record addresses that Remove compares.
void Box2DPhysics::DestroyJoint(JointRecord& record) {
    if (record.joint) world_->DestroyJoint(record.joint);
    record.joint = nullptr;
    record.structure = {};
}

// ----- stepping -----

void Box2DPhysics::Advance(double deltaTime) {
    if (!world_ && bodies_.empty() && colliders_.empty()) return;
    // A fixed step of zero or less falls back to the engine's default, since the accumulator could
    // never be used up by it.
    const double step =
        settings().fixedDeltaTime > 0 ? settings().fixedDeltaTime : Engine::PhysicsSettings{}.fixedDeltaTime;
    // Without a rigid body nothing moves and no two colliders can touch, so the colliders need no sync
    // (point queries test them where they are, ray casts sync); after a sync one step lets the world
    // drop the moves it buffered.
    if (bodies_.empty()) {
        // Time does not pile up while there are no bodies, so the first body added does not start
        // with a burst of steps.
        accumulator_ = 0;
        if (world_ && syncedSinceStep_)
            world_->Step(static_cast<float>(step), kVelocityIterations, kPositionIterations);
        syncedSinceStep_ = false;
        events_.Deliver();
        return;
    }
    const int maxSteps = std::max(1, settings().maxStepsPerFrame);
    // A negative frame time counts as zero.
    accumulator_ += std::max(0.0, deltaTime);
    int steps = 0;
    // With a step of 0.02 a frame of 0.05 runs two steps and carries 0.01 over. The tolerance can
    // leave the accumulator a hair below zero, which the next frame makes up.
    while (accumulator_ + kStepTolerance >= step && steps < maxSteps) {
        Step(static_cast<float>(step));
        accumulator_ -= step;
        ++steps;
    }
    // With a step of 0.02 and at most 3 steps, a frame of 0.1 leaves 0.04, which is set to 0. A
    // remainder shorter than a step is kept.
    if (accumulator_ >= step) accumulator_ = 0;  // time a slow frame could not simulate is dropped
    if (steps == 0) events_.Deliver();           // contacts ended by removals while nothing stepped
}

// One fixed step. Syncing comes first so that whatever the game changed since the last step,
// including in contact callbacks, takes part in this one.
void Box2DPhysics::Step(float seconds) {
    SyncTransforms();
    moved_.clear();
    for (auto& r : bodies_) {
        if (!r->body) continue;
        b2Body& body = *r->body;
        const Vec2 force = TakePendingForce(*r->component);
        if (body.GetType() == b2_dynamicBody && (force.x != 0 || force.y != 0))
            body.ApplyForceToCenter(ToB2(force), true);
        const std::optional<Vec2> target = TakePendingMove(*r->component);
        if (target && body.GetType() != b2_staticBody) {
            // A requested move becomes the velocity that covers the way in one step, so the body
            // pushes what it meets instead of jumping past it. From x 1 to 1.5 in 0.02 s that is
            // 25 per second.
            body.SetLinearVelocity((1.0f / seconds) * (ToB2(*target) - body.GetPosition()));
            moved_.push_back({r.get(), *target});
        }
    }
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (const Move& move : moved_) {
        b2Body& body = *move.record->body;
        // Puts back the component's velocity, or WriteBack would report the speed of the move as
        // the body's own.
        body.SetLinearVelocity(ToB2(move.record->component->velocity));
        // The simulator caps travel per step; nothing stops a kinematic body, so it still arrives.
        if (body.GetType() == b2_kinematicBody) body.SetTransform(ToB2(move.target), body.GetAngle());
    }
    WriteBack();
    // Comes after WriteBack, so transforms and velocities already show the result of the step when
    // contacts are delivered.
    events_.Deliver();
}

void Box2DPhysics::WriteBack() {
    for (auto& r : bodies_) {
        b2Body* body = r->body;
        // Static and disabled bodies are not simulated, so their components keep what the game
        // set.
        if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        Rigidbody2D& rb = *r->component;
        Engine::Transform& transform = rb.transform();
        const b2Vec2 position = body->GetPosition();
        // A body that has not moved leaves its transform untouched, so no rounding creeps in while
        // it rests. The transform's z is kept, as Box2D knows only x and y.
        if (position != ToB2(r->pose.position)) {
            transform.SetPosition({position.x, position.y, transform.position().z});
        }
        if (body->GetAngle() != ToRadians(r->pose.rotation))
            transform.SetRotation(ToDegrees(body->GetAngle()));
        // Read back from the transform, not taken from the body, so it equals what SyncBody reads
        // next even if setting it rounded the values.
        r->pose = BodyPose::Of(transform);
        rb.velocity = FromB2(body->GetLinearVelocity());
        rb.angularVelocity = ToDegrees(body->GetAngularVelocity());
        // Remembering the same values keeps SyncBody from sending the simulator's own result back
        // as a change by the game.
        r->velocity = rb.velocity;
        r->angularVelocity = rb.angularVelocity;
    }
}

// ----- queries -----

void Box2DPhysics::Pick(Vec2 point) {
    hits_.clear();
    if (bodies_.empty()) {
        PickWithoutWorld(point);
        return;
    }
    SyncTransforms();
    struct PointQuery final : b2QueryCallback {
        b2Vec2 point;
        bool hitTriggers = true;
        std::vector<ColliderRecord*>* hits = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            if ((hitTriggers || !fixture->IsSensor()) && fixture->TestPoint(point)) {
                hits->push_back(&Listener::RecordOf(*fixture));
            }
            return true;
        }
    } query;
    query.point = ToB2(point);
    query.hitTriggers = settings().queriesHitTriggers;
    query.hits = &hits_;
    // The box has no size: the tree only narrows down the candidates, and TestPoint makes the
    // decision.
    b2AABB area;
    area.lowerBound = query.point;
    area.upperBound = query.point;
    world_->QueryAABB(&query, area);
}

// With no rigid body each collider would stand alone on a static body at its own transform, so
// that pose serves for both body and shape, and the world need not be synced.
void Box2DPhysics::PickWithoutWorld(Vec2 point) {
    const bool hitTriggers = settings().queriesHitTriggers;
    const b2Vec2 target = ToB2(point);
    for (auto& r : colliders_) {
        const Collider2D& collider = *r->component;
        const Engine::Transform& transform = collider.transform();
        const Engine::Vec3 position = transform.position();
        const BodyPose pose{position.xy(), transform.rotation()};
        const FixtureShape shape = FixtureShape::Of(collider, transform, pose, true);
        if (shape.degenerate() || (shape.trigger && !hitTriggers)) continue;
        // The fixture a sync would give this collider, on the body pose it would set.
        b2PolygonShape box;
        b2CircleShape circle;
        const b2Transform bodyFrame(ToB2(pose.position), b2Rot(ToRadians(pose.rotation)));
        if (!shape.Build(box, circle).TestPoint(bodyFrame, target)) continue;
        // No sync has refreshed the depth on this path, and PicksBefore is about to compare it.
        r->worldZ = position.z;
        hits_.push_back(r.get());
    }
}

Collider2D* Box2DPhysics::OverlapPoint(Vec2 point) {
    Pick(point);
    if (hits_.empty()) return nullptr;
    return (*std::min_element(hits_.begin(), hits_.end(), &PicksBefore))->component;
}

// Appends to `out` without clearing it, in the order of PicksBefore.
void Box2DPhysics::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out) {
    Pick(point);
    std::sort(hits_.begin(), hits_.end(), &PicksBefore);
    for (ColliderRecord* hit : hits_) out.push_back(hit->component);
}

// Returns the nearest collider along the ray, or a hit without one set here when nothing is met.
Engine::RaycastHit2D Box2DPhysics::Raycast(Vec2 origin, Vec2 direction, float distance) {
    Engine::RaycastHit2D hit;
    // Box2D's ray cast does not report a shape that the ray starts in, so this case is settled
    // first. The hit lies at the origin and faces back along the ray.
    if (Collider2D* inside = OverlapPoint(origin)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = direction * -1.0f;
        return hit;
    }
    // Without rigid bodies the pick above did not sync, yet the ray needs the fixtures in the
    // world.
    SyncTransforms();
    // Keeps an infinite distance from producing an end point that is not a finite number.
    const float length = std::min(distance, kMaxRayLength);
    const b2Vec2 from = ToB2(origin);
    const b2Vec2 to = ToB2(origin + direction * length);
    // Box2D requires a ray of some length; a zero direction or distance ends here as a miss.
    if ((to - from).LengthSquared() <= 0) return hit;
    struct RayQuery final : b2RayCastCallback {
        bool hitTriggers = true;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float fraction = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            // A result of -1 skips the fixture and leaves the ray as long as it was.
            if (!hitTriggers && f->IsSensor()) return -1;
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            // Returning the fraction cuts the ray at this hit, so later reports can only be nearer
            // ones and the last one stored is the nearest.
            return t;
        }
    } ray;
    ray.hitTriggers = settings().queriesHitTriggers;
    world_->RayCast(&ray, from, to);
    if (!ray.fixture) return hit;
    hit.collider = Listener::RecordOf(*ray.fixture).component;
    hit.point = FromB2(ray.point);
    hit.normal = FromB2(ray.normal);
    // The fraction is of the ray as cast: 0.25 on a ray of length 8 is a distance of 2. This also
    // holds when the direction is not a unit vector.
    hit.distance = ray.fraction * (to - from).Length();
    return hit;
}

// Lower z comes first, and at equal z the collider enabled later. Serials differ between records,
// so the order is strict, as std::sort needs.
bool Box2DPhysics::PicksBefore(const ColliderRecord* a, const ColliderRecord* b) {
    if (a->worldZ != b->worldZ) return a->worldZ < b->worldZ;
    return a->serial > b->serial;
}

// Looks at the state left by the last sync or step. An awake body counts even at zero velocity
// until Box2D puts it to sleep; the static bodies of lone colliders and the ground do not count.
bool Box2DPhysics::HasMovingBodies() const {
    if (!world_) return false;
    for (const b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_staticBody && body->IsAwake() && body->IsEnabled()) return true;
    }
    return false;
}

}  // namespace Lumora::Platform
