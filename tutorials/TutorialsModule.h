#pragma once

#include <string_view>

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::Tutorials {

// The play screen's tutorial tree: a HelpScript with the four level tutorials below it.
inline constexpr std::string_view kHelpScriptTemplate = "Tutorials/HelpScript";

// The tutorials' templates alone.
void RegisterTutorialTemplates(Engine::Engine& engine);
// The templates, and the tutorial tree in every level scene.
void RegisterTutorialsModule(Engine::Engine& engine);

}  // namespace Lumora::Tutorials
