#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::UI {

// The character beside the board: idle or playing the flute, and clapping for a while when the
// score passes a star.
class RandomKrishnaAnim : public Engine::Behaviour {
public:
    static inline Engine::Ref<RandomKrishnaAnim> instance;
    // The idle pose is the one shown, so a clap may follow.
    static inline bool iskrishnaIdle = false;

    Engine::Ref<Engine::GameObject> krishnaIdle;
    Engine::Ref<Engine::GameObject> krishnaClap;
    Engine::Ref<Engine::GameObject> krishnaWithFlute;

    // Picks the idle or the flute pose at random.
    void EnableKrishnaCharacter();
    // Claps for two seconds, hopping for joy at first, then stands idle again.
    void EnableKrishnaJumpAnim();
    void MakeKrishnaIdle();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::TweenId jump_ = 0;
};

}  // namespace Lumora::Game::UI
