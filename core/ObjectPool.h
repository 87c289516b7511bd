#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Lumora::Core {

// Keeps copies of one template so pieces and effects are reused instead of being made and destroyed
// during play. The copies are children of the pool's object; the scene owns them.
class ObjectPool : public Engine::Behaviour {
public:
    // Name of a registered engine template.
    std::string sourceTemplate;
    // Builds the copies instead of the named template when set.
    Engine::TemplateBuilder sourceBuilder;
    int initialSize = 0;
    // Every copy this pool ever made.
    std::vector<Engine::Ref<Engine::GameObject>> poolList;
    // The free copies; the top is the back.
    std::vector<Engine::Ref<Engine::GameObject>> instances;

    // Makes initialSize inactive free copies; nothing when initialSize is below 1.
    void Initialize();
    // A new copy parented under the pool, in the template's activation state; null when the
    // template cannot be built.
    Engine::GameObject* CreateInstance();
    // A free copy, or a new one when none is free, activated. Null only when the template cannot be built.
    Engine::GameObject* GetObject();
    // Deactivates the copy and puts it back on the free stack once, however often it is returned.
    // Objects this pool did not make are left alone.
    void ReturnObject(Engine::GameObject& object);
    // Returns every active copy below the pool's object; the free copies then go out last made first,
    // as after Initialize.
    void Reset();

private:
    Engine::GameObject* BuildCopy();
    bool IsBelowPool(const Engine::GameObject& object) const;
};

}  // namespace Lumora::Core
