#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

// Lets buttons and animations in scenes play and stop effects by name through the sound manager.
class PlaySound : public Engine::Behaviour {
public:
    void Play(std::string_view soundName);
    void PlayLooped(std::string_view soundName);
    void Stop(std::string_view soundName);
};

}  // namespace Lumora::Core
