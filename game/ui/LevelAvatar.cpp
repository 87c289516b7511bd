#include "game/ui/LevelAvatar.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Lumora::Game::UI {

void LevelAvatar::Start() {
    // The map always shows the boy, whichever avatar the settings picked.
    if (Engine::Image* image = avatarImage.get()) image->sprite = boyAvatarSprite;
}

void LevelAvatar::Update() {
    if (!floating) return;
    const float dt = static_cast<float>(Engine::Time::deltaTime());
    Engine::Transform& transform = gameObject().transform();
    Engine::Vec3 position = transform.localPosition();
    // Per frame, not per second: the bob is a little quicker at higher frame rates.
    position.y += std::sin(runningTime + dt) * 0.002f * kWorldUnit;
    transform.SetLocalPosition(position);
    runningTime += 2 * dt;
}

}  // namespace Lumora::Game::UI
