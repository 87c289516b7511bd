/*
 * Turns begin and end reports into at most one exit and one enter per pair for each delivery.
 * Begin and End only adjust a pair's touch count and put its key on a queue. Deliver then compares
 * that count and the trigger flag with what was last sent, settles the record and calls the
 * behaviours of both colliders. Because handlers run only from Deliver, whatever they change is
 * queued for the next call.
 */
#include "platform/physics/ContactEvents.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Platform {
namespace {

using Engine::Behaviour;
using Engine::Collider2D;
using Engine::Ref;

// The index fills the high half and the generation the low half, so index 2 with generation 5
// packs to 0x200000005. A different generation of the same index gives a different key.
std::uint64_t Packed(Engine::HandleId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

// Normals and velocity are both expressed from a to b, so swapping the ends must negate them too.
void Flip(ContactEvents::Touch& touch) {
    std::swap(touch.a, touch.b);
    for (auto& point : touch.points) point.normal = point.normal * -1.0f;
    touch.relativeVelocity = touch.relativeVelocity * -1.0f;
}

// The behaviours that hear about a collider: those on its object and, when its body sits on an
// ancestor, those on the body's object.
std::vector<Ref<Behaviour>> Listeners(const Collider2D& collider) {
    std::vector<Ref<Behaviour>> listeners;
    auto collect = [&](const Engine::GameObject& object) {
        for (const auto& component : object.components()) {
            if (auto* behaviour = Engine::ComponentCast<Behaviour>(component.get()))
                listeners.emplace_back(behaviour);
        }
    };
    collect(collider.gameObject());
    // A body on the collider's own object is skipped here, or its behaviours would be collected,
    // and called, twice.
    if (const Engine::Rigidbody2D* body = collider.attachedRigidbody();
        body && &body->gameObject() != &collider.gameObject()) {
        collect(body->gameObject());
    }
    return listeners;
}

// One side of a pair: `self` hears about `other`. Pointers are looked up again before each call
// because every handler may have changed the world.
void SendSide(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool trigger, bool enter,
              const std::vector<Engine::ContactPoint2D>& points, Engine::Vec2 relativeVelocity) {
    Collider2D* own = self.get();
    // An exit still reaches a collider that has been disabled, as long as it exists; an enter does
    // not.
    if (!own || !other || (enter && !own->isActiveAndEnabled())) return;
    for (const Ref<Behaviour>& ref : Listeners(*own)) {
        Behaviour* behaviour = ref.get();
        Collider2D* ownNow = self.get();
        Collider2D* otherNow = other.get();
        if (!behaviour || !ownNow || !otherNow || !behaviour->isActiveAndEnabled()) continue;
        if (trigger) {
            enter ? behaviour->OnTriggerEnter2D(*otherNow) : behaviour->OnTriggerExit2D(*otherNow);
            continue;
        }
        Engine::Collision2D collision;
        collision.collider = otherNow;
        collision.rigidbody = otherNow->attachedRigidbody();
        collision.ownCollider = ownNow;
        collision.ownRigidbody = ownNow->attachedRigidbody();
        // An exit leaves contacts and relative velocity at their defaults.
        if (enter) {
            collision.contacts = points;
            collision.relativeVelocity = relativeVelocity;
        }
        enter ? behaviour->OnCollisionEnter2D(collision) : behaviour->OnCollisionExit2D(collision);
    }
}

}  // namespace

ContactEvents::Key ContactEvents::KeyOf(const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
    return {Packed(a.id()), Packed(b.id())};
}

void ContactEvents::Begin(Touch touch) {
    // The smaller packed id goes first, so a pair reported in either order lands in one record.
    if (Packed(touch.b.id()) < Packed(touch.a.id())) Flip(touch);
    const Key key = KeyOf(touch.a, touch.b);
    Pair& pair = pairs_[key];
    pair.touch = std::move(touch);
    // This is a count, not a flag: if a new contact begins before the old one ends it goes 1, 2, 1
    // and the pair never appears to separate.
    ++pair.touching;
    Queue(key, pair);
}

void ContactEvents::End(const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
    const Key key = Packed(b.id()) < Packed(a.id()) ? KeyOf(b, a) : KeyOf(a, b);
    auto it = pairs_.find(key);
    // An end with no record, as after Clear, is ignored.
    if (it == pairs_.end()) return;
    if (it->second.touching > 0) --it->second.touching;
    Queue(key, it->second);
}

void ContactEvents::Queue(const Key& key, Pair& pair) {
    if (pair.queued) return;
    pair.queued = true;
    changed_.push_back(key);
}

void ContactEvents::Deliver() {
    std::vector<Key> work;
    work.swap(changed_);
    for (const Key& key : work) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& pair = it->second;
        pair.queued = false;
        const bool touching = pair.touching > 0;
        const bool kindChanged = pair.touch.trigger != pair.deliveredTrigger;
        // A delivered collision that is now a touching trigger gives both exit and enter. One that
        // ended and began again as the same kind gives neither, and so does a new pair that ended
        // before delivery.
        const bool exit = pair.delivered && (!touching || kindChanged);
        const bool enter = touching && (!pair.delivered || kindChanged);
        const bool exitTrigger = pair.deliveredTrigger;
        // A copy, because the record may be erased just below and handlers may alter the map.
        const Touch touch = pair.touch;
        // Settle the record first: the handlers below may begin or end contacts of their own.
        if (touching) {
            pair.delivered = true;
            pair.deliveredTrigger = pair.touch.trigger;
        } else {
            pairs_.erase(it);
        }
        if (exit) Send(touch, exitTrigger, Phase::Exit);
        if (enter) Send(touch, touch.trigger, Phase::Enter);
    }
}

void ContactEvents::Send(const Touch& touch, bool trigger, Phase phase) {
    const bool enter = phase == Phase::Enter;
    Touch flipped = touch;
    Flip(flipped);
    // Each side sees normals pointing towards itself and the other's velocity relative to its own.
    SendSide(touch.a, touch.b, trigger, enter, flipped.points, touch.relativeVelocity);
    SendSide(touch.b, touch.a, trigger, enter, touch.points, flipped.relativeVelocity);
}

void ContactEvents::Clear() {
    pairs_.clear();
    changed_.clear();
}

}  // namespace Lumora::Platform
