#pragma once

#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

// One pooled effect player of the sound manager.
class SoundFx : public Engine::Behaviour {
public:
    Engine::Ref<Engine::AudioSource> audioSource;

    // Counts the plays of this player, so a return scheduled for an earlier play can tell that the
    // player has since been taken again.
    unsigned playSerial() const { return playSerial_; }
    unsigned NextPlay() { return ++playSerial_; }

protected:
    void Awake() override;

private:
    unsigned playSerial_ = 0;
};

}  // namespace Lumora::Core
