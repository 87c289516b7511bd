#pragma once

#include <string_view>

namespace Lumora::Core {

class BaseScene;

inline constexpr std::string_view kFrameworkDemoScene = "FrameworkDemo";

// Opens an alert and, from its open callback, a second alert stacked above it.
void ShowStackedPopups(BaseScene& scene);

// Registers "FrameworkDemo": stacked popups, a scene fade, an effect and a music switch on buttons.
void RegisterFrameworkDemoScene();

}  // namespace Lumora::Core
