/*
 * Keeps component types in one shared list and answers which of them derive from a given type by
 * following base names from entry to entry.
 */
#include "core/TypeRegistry.h"

#include <algorithm>

namespace Lumora::Core {
namespace {

std::vector<TypeRegistry::TypeInfo>& Types() {
    // Built on first call, so registrations made during static initialisation find it ready.
    static std::vector<TypeRegistry::TypeInfo> types;
    return types;
}

}  // namespace

void TypeRegistry::Add(TypeInfo info) {
    auto& types = Types();
    auto it =
        std::find_if(types.begin(), types.end(), [&](const TypeInfo& t) { return t.name == info.name; });
    if (it != types.end()) {
        *it = std::move(info);
    } else {
        types.push_back(std::move(info));
    }
}

// The pointer leads into the vector; a later Add that grows it leaves the pointer dangling.
const TypeRegistry::TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const TypeInfo& t : Types()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

const std::vector<TypeRegistry::TypeInfo>& TypeRegistry::All() {
    return Types();
}

std::vector<std::string> ReflectionUtils::GetAllDerivedTypes(std::string_view type) {
    std::vector<std::string> derived;
    for (const auto& info : TypeRegistry::All()) {
        // Walk up the bases; a cycle in bad registrations ends after as many steps as there are types.
        const TypeRegistry::TypeInfo* current = &info;
        for (std::size_t steps = 0; current && steps < TypeRegistry::All().size(); ++steps) {
            if (current->baseName.empty()) break;
            // Compared before the lookup below, so `type` itself need not be registered. An
            // unregistered base further up ends the walk with null.
            if (current->baseName == type) {
                derived.push_back(info.name);
                break;
            }
            current = TypeRegistry::Find(current->baseName);
        }
    }
    return derived;
}

}  // namespace Lumora::Core
