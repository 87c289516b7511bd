#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace Lumora::Game::Scenes {

inline constexpr std::string_view kSplashIntroScene = "SplashIntroScene";
// The scene the splash leads to: the remote configuration, the agreement and the welcome gift.
inline constexpr std::string_view kStartupScene = "StartupScene";

// The first screen: shows the title while the game gets ready, then moves on to `nextSceneName`.
class SplashIntroScene : public Engine::Behaviour {
public:
    std::string nextSceneName;
    float timeToLoadNextScene = 2.0f;

protected:
    void Start() override;
};

void RegisterSplashIntroScene(Engine::Engine& engine);

}  // namespace Lumora::Game::Scenes
