#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Game::UI {

// The player's marker above the newest open level; it bobs gently once it has arrived.
class LevelAvatar : public Engine::Behaviour {
public:
    // Canvas units the map counts as one world unit: the avatar's lift and its bob are given in those.
    static constexpr float kWorldUnit = 192;

    std::string girlAvatarSprite = "UI/AvatarGirl";
    std::string boyAvatarSprite = "UI/AvatarBoy";
    Engine::Ref<Engine::Image> avatarImage;
    bool floating = false;
    float runningTime = 0;

    void StartFloatingAnimation() { floating = true; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Lumora::Game::UI
