#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Lumora::Engine {

class Component;

namespace Detail {

std::uint32_t NextComponentQuery();

// A dense number per class a component is asked to be (GetComponent<T>'s T), handed out on first use.
template <class T>
std::uint32_t ComponentQuery() {
    static const std::uint32_t index = NextComponentQuery();
    return index;
}

}  // namespace Detail

// The exact class of a component, known from the AddComponent<T> that made it. Whether that class
// is a T (T itself, derived from T, or with T as another base) is found with one dynamic_cast the
// first time it is asked and kept, so every later GetComponent reads a byte instead of walking type
// names. No class registers: every class AddComponent is given gets one of these. Main thread only,
// like the rest of the engine.
class ComponentClass {
public:
    // Bits the UI layer keeps per class (what the renderer and the event system take it for).
    static constexpr std::uint32_t kPartsUnknown = std::numeric_limits<std::uint32_t>::max();
    mutable std::uint32_t parts = kPartsUnknown;

    template <class T>
    static const ComponentClass& Of() {
        static_assert(std::is_same_v<T, std::remove_cv_t<T>>);
        static const ComponentClass of;
        return of;
    }

    // Whether `instance`, an object of this class, is a T; `query` is T's number.
    template <class T>
    bool Is(const Component& instance,
            std::uint32_t query = Detail::ComponentQuery<std::remove_cv_t<T>>()) const {
        const Answer known = query < kNear ? near_[query] : Far(query);
        if (known != kUnknown) return known == kYes;
        return Learn(query, dynamic_cast<const T*>(&instance) != nullptr);
    }

    ComponentClass(const ComponentClass&) = delete;
    ComponentClass& operator=(const ComponentClass&) = delete;

private:
    ComponentClass() = default;

    enum Answer : std::uint8_t { kUnknown, kYes, kNo };
    // The first classes asked about are answered from inside the class itself, one load from the
    // component; the rest from a list beside it.
    static constexpr std::uint32_t kNear = 120;

    Answer Far(std::uint32_t query) const {
        return query - kNear < far_.size() ? far_[query - kNear] : kUnknown;
    }
    bool Learn(std::uint32_t query, bool yes) const;

    mutable Answer near_[kNear] = {};
    mutable std::vector<Answer> far_;
};

}  // namespace Lumora::Engine
