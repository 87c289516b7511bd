#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace Lumora::Engine {

// Identity of a live engine object: a slot index and the generation the slot had when the object
// took it. A handle whose generation no longer matches refers to a destroyed object.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(HandleId, HandleId) = default;
};

class Object;

namespace Detail {

struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The handle table's slots as they stand, published for the inline Resolve (every Ref read is one).
struct HandleSlots {
    const HandleSlot* slots = nullptr;
    std::uint32_t count = 0;
};
extern constinit HandleSlots handleSlots;

}  // namespace Detail

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return handle_; }

    // The live object behind a handle, or null once it has been destroyed.
    static Object* Resolve(HandleId id) {
        // Slot 0 is never handed out, so a default HandleId is always null.
        if (id.index == 0 || id.index >= Detail::handleSlots.count) return nullptr;
        const Detail::HandleSlot& slot = Detail::handleSlots.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Game objects and components alive now, in every scene.
    static std::size_t LiveCount();

private:
    HandleId handle_;
};

// A generation-checked handle: reads as null once its object is destroyed, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                             // NOLINT(google-explicit-constructor)
    Ref(T* object) : id_(object ? object->handleId() : HandleId{}) {}  // NOLINT(google-explicit-constructor)
    Ref(T& object) : id_(object.handleId()) {}                         // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : id_(other.id()) {}  // NOLINT(google-explicit-constructor)

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    HandleId id_;
};

}  // namespace Lumora::Engine
