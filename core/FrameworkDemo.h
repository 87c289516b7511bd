#pragma once

#include <functional>
#include <string_view>

namespace Lumora::Core {

class BaseScene;

inline constexpr std::string_view kFrameworkDemoScene = "FrameworkDemo";

// Opens an alert and, from its open callback, a second alert stacked above it.
void ShowStackedPopups(BaseScene& scene);

// Actions for a developer screen of another module, each working in whatever scene is active.
struct FrameworkDemoActions {
    // Opens two stacked alerts over the active scene's controller, or over its first canvas.
    std::function<void()> openStackedPopups;
    // A one-second fade out to the active scene itself and back in.
    std::function<void()> sceneFade;
    // Plays one effect (making the sound manager and music player when missing).
    std::function<void()> playSound;
};
FrameworkDemoActions MakeFrameworkDemoActions();

// Registers "FrameworkDemo": stacked popups, a scene fade, an effect and a music switch on buttons.
void RegisterFrameworkDemoScene();

}  // namespace Lumora::Core
