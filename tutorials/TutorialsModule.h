#pragma once

#include <string_view>

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::Tutorials {

// The play screen's tutorial tree: a HelpScript with the four level tutorials below it.
inline constexpr std::string_view kHelpScriptTemplate = "Tutorials/HelpScript";

// Registers the tutorials' templates.
void RegisterTutorialsModule(Engine::Engine& engine);

}  // namespace Lumora::Tutorials
