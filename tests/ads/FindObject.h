#pragma once

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Testing {

// The first object named `name` under `root` (itself included), active or not.
inline Engine::GameObject* FindIn(Engine::GameObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (const auto& child : root.children()) {
        if (Engine::GameObject* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

// The first object named `name` in the active scene or among the persistent objects.
inline Engine::GameObject* FindAnywhere(Engine::Engine& engine, std::string_view name) {
    for (Engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& root : scene->roots()) {
            if (Engine::GameObject* found = FindIn(*root, name)) return found;
        }
    }
    return nullptr;
}

}  // namespace Lumora::Testing
