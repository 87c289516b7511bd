#pragma once

#include <string>

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::App {

// Registers every module's scenes, templates and services with the engine, once at start-up.
void RegisterAllModules(Engine::Engine& engine);
// The scene the program starts in when no --scene is given: the first registered of a short list.
std::string StartScene(const Engine::Engine& engine);
// "DevGallery, HomeScene, ...": the scenes a player or a test can start in, for --help and errors.
std::string SceneNamesText(const Engine::Engine& engine);

}  // namespace Lumora::App
