#pragma once

#include <string_view>

#include "core/Popup.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace Lumora::Services {

// The welcome gift's page, placed by the start-up scene when that template exists.
inline constexpr std::string_view kWelcomeBonusPage = "Rewards/WelcomeBonus";

// The first-launch page: the player accepts the privacy policy and the terms before anything loads.
class UserAgreement : public Engine::Behaviour {
public:
    // Accept and go on.
    void GuestBtnClicked();
    void PPClicked();
    void AgreementClicked();
};

// Asks for an update when the remote configuration names another version.
class UpdateGamePopup : public Core::Popup {
public:
    // Opens the app's store page and closes.
    void OkayBtnClicked();
    void CloseBtnClicked();
};

// "StartupScene", between the splash and home, and "Popups/UpdateGamePopup".
void RegisterStartupScene(Engine::Engine& engine);

}  // namespace Lumora::Services
