/*
 * Starts the menu music if a music player exists, and on request hands its three fields to
 * Transition.
 */
#include "core/SceneTransition.h"

#include "core/BackgroundMusic.h"
#include "core/Transition.h"

namespace Lumora::Core {

void SceneTransition::Start() {
    if (BackgroundMusic* music = BackgroundMusic::instance.get()) music->PlayMenuBg();
}

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
}

}  // namespace Lumora::Core
