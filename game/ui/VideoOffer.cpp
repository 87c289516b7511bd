/*
 * Wires a button to a reward request, then checks each frame whether the button should show and
 * acts only on a change.
 */
#include "game/ui/VideoOffer.h"

#include "core/AnimatedButton.h"

namespace Lumora::Game::UI {

VideoOffer& VideoOffer::Attach(Engine::GameObject& screen, Engine::GameObject& button,
                               RewardedAds::RewardType type, int videoRewardCoins) {
    auto& asker = button.AddComponent<RewardedAds>();
    asker.rewardtype = type;
    asker.videoRewardCoins = videoRewardCoins;
    if (auto* pressed = button.GetComponent<Core::AnimatedButton>()) {
        pressed->onClick.AddListener([ref = Engine::Ref<RewardedAds>(&asker)] {
            if (RewardedAds* a = ref.get()) a->ShowRewardedAds();
        });
    }
    auto& offer = screen.AddComponent<VideoOffer>();
    offer.button = &button;
    // Hidden until the first Refresh decides.
    button.SetActive(false);
    return offer;
}

void VideoOffer::Refresh() {
    Engine::GameObject* shownButton = button.get();
    if (!shownButton) return;
    // The screen is asked first; if it declines, availability is not queried.
    const bool shown = (!offered || offered()) && RewardedAds::VideoAvailable();
    // known_ lets the first result through even when it is false, so onShown hears the initial
    // state too.
    if (known_ && shown == shown_) return;
    known_ = true;
    shown_ = shown;
    shownButton->SetActive(shown);
    if (onShown) onShown(shown);
}

}  // namespace Lumora::Game::UI
