#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Core {

// The program's own catalogue of component types by full name ("Lumora.Core.Popup"), with each
// type's base and a factory that adds one to an object. Modules register their types explicitly.
class TypeRegistry {
public:
    struct TypeInfo {
        std::string name;
        std::string baseName;  // empty for a root type
        std::function<Engine::Component&(Engine::GameObject&)> addTo;
    };

    template <class T>
    requires std::derived_from<T, Engine::Component>
    static void Register(std::string name, std::string baseName = {}) {
        Add({std::move(name), std::move(baseName),
             [](Engine::GameObject& o) -> Engine::Component& { return o.AddComponent<T>(); }});
    }
    // A later registration of the same name replaces the earlier one.
    static void Add(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<TypeInfo>& All();
};

class ReflectionUtils {
public:
    // Every registered type that derives, directly or further down, from `type`; not `type` itself.
    // In registration order.
    static std::vector<std::string> GetAllDerivedTypes(std::string_view type);
};

}  // namespace Lumora::Core
