/*
 * Ties a transform, components and child objects into one tree node, and holds the typed component
 * lookups as templates. Components are tested in the order they were added, so a single lookup
 * returns the earliest match. Searches through children go depth first, the object itself before
 * its children, and skip inactive branches unless asked to include them. The pointers they return
 * are borrowed, since the tree keeps ownership.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Lumora::Engine {

class Scene;

// A node of the scene tree. The tree owns its objects: a scene owns its roots, each object its
// children and components. Everything else refers to objects through Ref handles.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Looks at direct children only and returns the first with that name, or null.
    GameObject* Child(std::string_view childName) const;
    // Path of names from the root, "Canvas/Popup/Ok".
    std::string Path() const;
    Scene* scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }

    // Moves this object under a new parent (null: a root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Index among its siblings; used as the draw order among equals.
    int SiblingIndex() const;
    // For a root, the siblings are the other roots of its scene.
    void SetAsLastSibling();

    // The constructor of T runs before the component has an owner, since Attach sets that
    // afterwards. The returned reference is to an object the component list owns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), ComponentClass::Of<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        // Dropping const and volatile lets T and const T share one query, which is computed once
        // ahead of the loop.
        const std::uint32_t query = Detail::ComponentQuery<std::remove_cv_t<T>>();
        for (const auto& c : components_) {
            if (T* found = ComponentCast<T>(c.get(), query)) return found;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // The check climbs the whole parent chain, so an inactive ancestor above the starting
        // object also makes the search come back empty.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    // Appends to `out` without clearing it, so several searches can gather into one list.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        const std::uint32_t query = Detail::ComponentQuery<std::remove_cv_t<T>>();
        for (const auto& c : components_) {
            if (T* found = ComponentCast<T>(c.get(), query)) out.push_back(found);
        }
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;

    // Does the part of AddComponent that does not depend on T: sets owner and class, stores the
    // component and tells the engine.
    void Attach(std::unique_ptr<Component> component, const ComponentClass& of);
    void SetSceneRecursive(Scene* scene);
    // Hands ownership to the caller; null, with the list unchanged, when `child` is not a direct
    // child.
    std::unique_ptr<GameObject> DetachChild(GameObject& child);

    Transform transform_;
    // This object's own switch; the effective state also depends on its ancestors.
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    // Null for a root, which sits in its scene's list instead.
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    // The order here is the sibling order that SiblingIndex reports.
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Lumora::Engine
