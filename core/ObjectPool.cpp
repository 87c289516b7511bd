#include "core/ObjectPool.h"

#include <algorithm>

#include "core/PooledObject.h"
#include "platform/engine/Log.h"

namespace Lumora::Core {

using Engine::GameObject;
using Engine::Ref;

namespace {

// A copy's marker, looked for from the back: the pool attaches it last, so this is usually one look.
PooledObject* PooledOf(const GameObject& copy) {
    const auto& components = copy.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (auto* pooled = Engine::ComponentCast<PooledObject>(it->get())) return pooled;
    }
    return nullptr;
}

}  // namespace

void ObjectPool::Initialize() {
    for (int i = 0; i < initialSize; ++i) {
        GameObject* copy = CreateInstance();
        if (!copy) return;
        ReturnObject(*copy);
    }
}

GameObject* ObjectPool::CreateInstance() {
    GameObject* copy = nullptr;
    {
        // The copy wakes only once it knows its pool.
        Engine::ConstructionScope scope;
        copy = BuildCopy();
        if (!copy) return nullptr;
        if (copy->parent() != &gameObject()) copy->SetParent(&gameObject(), false);
        auto* pooled = copy->GetComponent<PooledObject>();
        if (!pooled) pooled = &copy->AddComponent<PooledObject>();
        pooled->pool = this;
        pooled->free_ = false;
    }
    poolList.emplace_back(copy);
    return copy;
}

GameObject* ObjectPool::GetObject() {
    while (!instances.empty()) {
        Ref<GameObject> top = instances.back();
        instances.pop_back();
        GameObject* copy = top.get();
        if (!copy) continue;  // destroyed behind the pool's back
        if (auto* pooled = PooledOf(*copy)) pooled->free_ = false;
        copy->SetActive(true);
        return copy;
    }
    GameObject* copy = CreateInstance();
    if (copy) copy->SetActive(true);
    return copy;
}

void ObjectPool::ReturnObject(GameObject& object) {
    auto* pooled = PooledOf(object);
    if (!pooled || pooled->pool.get() != this) {
        Engine::Log::Warning("Pool '" + gameObject().name + "' ignored '" + object.name +
                             "', which it did not make");
        return;
    }
    object.SetActive(false);
    if (pooled->free_) return;
    pooled->free_ = true;
    instances.emplace_back(&object);
}

void ObjectPool::Reset() {
    // Returning runs OnDisable handlers, which may take copies and so grow the list.
    const std::size_t count = poolList.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* copy = poolList[i].get();
        if (copy && copy->activeSelf() && IsBelowPool(*copy)) ReturnObject(*copy);
    }
    // The free copies go out again as after Initialize, last made first, and copies made since only
    // after those: a level laid out afresh gets the same copies on the same cells as the first time.
    instances.clear();
    const auto pushFree = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const PooledObject* pooled = poolList[i] ? PooledOf(*poolList[i]) : nullptr;
            if (pooled && pooled->free_) instances.push_back(poolList[i]);
        }
    };
    const std::size_t first = std::min(poolList.size(), static_cast<std::size_t>(std::max(initialSize, 0)));
    pushFree(first, poolList.size());
    pushFree(0, first);
}

GameObject* ObjectPool::BuildCopy() {
    if (sourceBuilder) return &sourceBuilder(&gameObject());
    return Engine::Instantiate(sourceTemplate, &gameObject());
}

bool ObjectPool::IsBelowPool(const GameObject& object) const {
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        if (p == &gameObject()) return true;
    }
    return false;
}

}  // namespace Lumora::Core
