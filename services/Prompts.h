#pragma once

#include <string>

#include "core/Popup.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

// The prompts the remote configuration opens after chosen levels, and the platform actions behind
// them: the app's store page, sharing the game, the privacy and terms pages.
namespace Lumora::Services {

// Where the game's pages are: settings, so a build for another store or site needs no code.
struct AppLinks {
    // The "links/privacy" and "links/terms" settings; empty opens nothing.
    static std::string PrivacyPolicy();
    static std::string TermsOfService();
    // Opens an address through the system's handler; only web and store addresses open.
    static bool Open(const std::string& address, const char* what);
};

// Shares the game: a send intent on a phone; on the desktop the text goes to the clipboard and a
// toast says so. One lives for the run, made on first use.
class ShareApp : public Engine::Behaviour {
public:
    static constexpr const char* kShareTextStart =
        "Hey..! PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK @ ";

    static inline Engine::Ref<ShareApp> _instance;

    std::string subject;
    std::string body;

    static ShareApp& Instance();
    void ShareText();

protected:
    void Awake() override;
    void OnDestroy() override;
};

class RatePopup : public Core::Popup {
public:
    static constexpr double kCloseDelay = 2.0;

    // Opens the store page, and closes 2 seconds later whatever opened on top.
    void RateBtnClicked();
    void Rate_CloseBtnClicked();
    void ClosePopup();
};

class SharePopup : public Core::Popup {
public:
    static constexpr double kCloseDelay = 2.0;

    void ShareBtnClicked();
    void Close_ShareBtnClicked();
    void ClosePopup();
};

// The two popups' templates and the actions the remote configuration and the win popup call.
void RegisterPrompts(Engine::Engine& engine);

}  // namespace Lumora::Services
