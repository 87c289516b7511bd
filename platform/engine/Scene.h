#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Lumora::Engine {

// The objects of one loaded scene; the engine also keeps a persistent one for objects that survive loads.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Lumora::Engine
