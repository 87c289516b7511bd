#pragma once

#include <functional>

#include "game/ui/RewardedAds.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Game::UI {

// Shows a watch-a-video button only while a video can be shown and its screen offers one, so a
// player never presses a button that does nothing. It sits on the screen's root, which stays active
// while the button comes and goes; the button carries the RewardedAds component that asks.
class VideoOffer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> button;
    // Whether the screen offers the video now (its level, a reward not taken yet); empty: always.
    std::function<bool()> offered;
    // After the button came or went, for the screen to lay out around it.
    std::function<void(bool shown)> onShown;

    // Adds the asking component to `button` (pressing it asks for a video) and an offer on `screen`.
    static VideoOffer& Attach(Engine::GameObject& screen, Engine::GameObject& button,
                              RewardedAds::RewardType type, int videoRewardCoins = 0);

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    bool known_ = false;
    bool shown_ = false;
};

}  // namespace Lumora::Game::UI
