#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimatedButton.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Services {

// One-time coin rewards for following the game's pages on four social services. A tap opens the
// page with the system's handler and pays once; only web addresses (http, https) open, and a page
// that cannot be opened pays nothing. The links are settings ("social/…").
class RewardPopup : public Engine::Behaviour {
public:
    static constexpr double kPulseDelay = 1.0;

    // Set in the scene, in service order: Facebook, YouTube, Instagram, Twitter.
    Engine::Ref<Engine::Text> FbLikeText, SubscribeText, instagramText, twitterText;
    Engine::Ref<Core::AnimatedButton> fbLikeBtn, subscribeBtn, instagramBtn, twitterBtn;
    std::string FBPageLink, YoutubeChannelLink, InstaPageLink, twitterPageLink;
    std::array<int, 4> SocialAmounts{};
    std::vector<Engine::Ref<Core::AnimatedButton>> AllBottomBtns;

    // "FbLike", "Subscribe", "Instagram", "Twitter" or "CloseBtn".
    void OnButtonClicked(std::string_view BtnName);

    // An address the system's handler may be given: http or https, with a host, no blanks or controls.
    static bool IsWebAddress(std::string_view address);

protected:
    void Start() override;
};

}  // namespace Lumora::Services
