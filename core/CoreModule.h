#pragma once

namespace Lumora::Core {

// Everything this layer registers: the synthesised clips, its component types, its templates and
// the framework demo scene. The app calls it once the engine exists.
void RegisterCoreModule();

// The framework's component types in the type registry, under their full names.
void RegisterCoreTypes();

}  // namespace Lumora::Core
