/*
 * Pays coins once for opening each of four social pages. A table ties every service's button name
 * to its saved flag, label, button and link, and both startup and taps walk that table. Startup
 * writes the amounts, hides buttons already paid for and starts a pulse on one of them. A tap
 * checks the flag, then the link, and pays only after the page was opened.
 */
#include "services/RewardPopup.h"

#include <algorithm>
#include <cctype>

#include "core/SoundManager.h"
#include "core/ToastMessage.h"
#include "game/common/GameEnums.h"
#include "game/common/ProgressKeys.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace Lumora::Services {

namespace {

namespace Keys = Game::Common::RewardKeys;

constexpr float kPulseScale = 1.08f;
constexpr float kPulseSeconds = 0.25f;

// Members are named by pointer, so one loop can serve all four services on whichever popup it is
// given. The flag is held by reference and therefore has to outlive the table.
struct Service {
    std::string_view buttonName;
    const Game::Common::FlagKey& key;
    Engine::Ref<Engine::Text> RewardPopup::*label;
    Engine::Ref<Core::AnimatedButton> RewardPopup::*button;
    std::string RewardPopup::*link;
};

// The position in this table is also the index into SocialAmounts; reordering one without the
// other would pay and show the wrong amounts.
const std::array<Service, 4>& Services() {
    static const std::array<Service, 4> services{{
        {"FbLike", Keys::IsFBLiked, &RewardPopup::FbLikeText, &RewardPopup::fbLikeBtn,
         &RewardPopup::FBPageLink},
        {"Subscribe", Keys::IsSubscribed, &RewardPopup::SubscribeText, &RewardPopup::subscribeBtn,
         &RewardPopup::YoutubeChannelLink},
        {"Instagram", Keys::IsInstagram, &RewardPopup::instagramText, &RewardPopup::instagramBtn,
         &RewardPopup::InstaPageLink},
        {"Twitter", Keys::IsTwitterFollowed, &RewardPopup::twitterText, &RewardPopup::twitterBtn,
         &RewardPopup::twitterPageLink},
    }};
    return services;
}

void PlaySound(const char* clip) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(clip);
}

}  // namespace

bool RewardPopup::IsWebAddress(std::string_view address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = address.substr(colon + 3);
    // A leading "-" could read as an option to the handler; blanks and controls split arguments.
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
    // The bytes are read as unsigned, so those above 0x7F count as large values and pass instead
    // of turning negative.
    return std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F; });
}

void RewardPopup::Start() {
    for (std::size_t i = 0; i < Services().size(); ++i) {
        const Service& service = Services()[i];
        if (Engine::Text* label = (this->*service.label).get())
            label->text = std::to_string(SocialAmounts[i]);
        // The flag was set by an earlier payout, so the button stays away in later runs of the
        // page too.
        if (Core::AnimatedButton* button = (this->*service.button).get(); button && service.key.Get())
            button->gameObject().SetActive(false);
    }
    Invoke(
        "PulseOneButton",
        [this] {
            if (AllBottomBtns.empty()) return;
            // The upper end is left out of the draw: four buttons give 0 to 3, each a valid index.
            // The empty list is turned away first because it has no index to give.
            const int pick = Engine::Random::Range(0, static_cast<int>(AllBottomBtns.size()));
            if (Core::AnimatedButton* button = AllBottomBtns[static_cast<std::size_t>(pick)].get()) {
                Engine::Tweens::ScaleTo(button->gameObject(), Engine::Vec3(kPulseScale, kPulseScale, 1),
                                        kPulseSeconds)
                    .SetEase(Engine::Ease::OutExpo)
                    .SetLoop(Engine::LoopType::Loop);
            }
        },
        kPulseDelay);
}

void RewardPopup::OnButtonClicked(std::string_view BtnName) {
    if (BtnName == "CloseBtn") {
        PlaySound("Button");
        gameObject().SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < Services().size(); ++i) {
        const Service& service = Services()[i];
        if (BtnName != service.buttonName) continue;
        // Each service pays once, whatever taps come after.
        if (service.key.Get()) return;
        const std::string& link = this->*service.link;
        // The address check stands first, so a refused link is not handed to the system. Either
        // failure leaves the flag unset, and the player can try again.
        if (!IsWebAddress(link) || !Engine::Application::OpenURL(link)) {
            Engine::Log::Warning("Social reward: the page link of " + std::string(service.buttonName) +
                                 " is not a web address that opens; nothing is paid");
            PlaySound("Error");
            return;
        }
        Engine::Log::Info("Social reward: opened " + link);
        PlaySound("CoinsPopButton");
        // This mark is what the check above and Start rely on; without it a second tap would pay
        // again.
        service.key.Set(true);
        Game::Common::GameEnums::TotalCoins.Add(SocialAmounts[i]);
        if (Core::AnimatedButton* button = (this->*service.button).get())
            button->gameObject().SetActive(false);
        Core::ToastMessage::Show(std::to_string(SocialAmounts[i]) + Game::UI::Word("rewards.coinsAdded"));
        return;
    }
}

}  // namespace Lumora::Services
