/*
 * Keeps the scene tree consistent while objects are created, moved, switched on or off and
 * destroyed. Ownership travels as a unique_ptr between a parent's child list and the engine's
 * roots, while parent_ and scene_ are plain back pointers updated alongside. Engine hears of a new
 * component or a changed active state only after the tree already holds it.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace Lumora::Engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

// Components are popped one at a time so the last added is destroyed first; clearing the vector
// would leave that order open.
GameObject::~GameObject() {
    // Children go before their parent, components before their object.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Without an engine the flag still changes; only the notification is skipped.
    if (Engine::Exists()) Engine::Get().OnActiveChanged(*this);
}

GameObject* GameObject::Child(std::string_view childName) const {
    for (const auto& child : children_) {
        if (child->name == childName) return child.get();
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentClass& of) {
    component->owner_ = this;
    component->class_ = &of;
    // Taken before the move below, which leaves `component` null.
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (Engine::Exists()) Engine::Get().OnComponentAttached(ref);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // Only the parent link is cut. scene_ stays, and SetParent reads it to pick the scene when the
    // object becomes a root.
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from the new parent meets this object exactly when the new parent is the object
    // itself or one of its descendants.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    const Vec3 worldPosition = transform_.position();
    const float worldRotation = transform_.rotation();
    const bool wasActive = activeInHierarchy();

    Engine& engine = Engine::Get();
    std::unique_ptr<GameObject> owned = parent_ ? parent_->DetachChild(*this) : engine.DetachRoot(*this);
    if (!owned) return;
    if (newParent) {
        owned->parent_ = newParent;
        owned->SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(owned));
    } else {
        engine.AttachRoot(std::move(owned), scene_ ? *scene_ : engine.activeScene());
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    // activeSelf_ has not changed, but the effective state may have: an active object moved from
    // an active parent to an inactive one goes from true to false.
    if (wasActive != activeInHierarchy()) engine.OnActiveChanged(*this);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    // Siblings keep their relative order: moving A in [A, B, C] gives [B, C, A].
    std::rotate(it, it + 1, list.end());
}

}  // namespace Lumora::Engine
