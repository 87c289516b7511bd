#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Platform {

// Lists the open popups, bottom first; the popup framework installs it.
using OpenPopupsProvider = std::function<std::vector<const Engine::GameObject*>()>;
void SetOpenPopupsProvider(OpenPopupsProvider provider);

// The active scene and the persistent objects as a JSON tree: each object's name, path, tag,
// active flags, component kinds, texts, sprites, interactable flags and on-screen rectangle in the
// 1080 x 1920 reference space; the open popups in stack order; the addresses the run opened and the
// text it put on the clipboard.
nlohmann::json DumpScene();
bool WriteSceneDump(const std::string& file);

}  // namespace Lumora::Platform
