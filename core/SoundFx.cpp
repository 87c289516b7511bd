/*
 * Looks up the player's own AudioSource once, when it wakes.
 */
#include "core/SoundFx.h"

#include "platform/engine/GameObject.h"

namespace Lumora::Core {

void SoundFx::Awake() {
    audioSource = gameObject().GetComponent<Engine::AudioSource>();
}

}  // namespace Lumora::Core
