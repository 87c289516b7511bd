/*
 * Builds the rate and share popups and connects their buttons to the store page and the clipboard.
 * Registration stores the builders as templates and fills the remote configuration's hooks, so the
 * configuration can run the same actions without a popup. A press on a popup's main button acts at
 * once and closes the popup after a delay, while its close button closes it directly. Addresses
 * pass through one function that refuses empty ones.
 */
#include "services/Prompts.h"

#include "core/Settings.h"
#include "core/ToastMessage.h"
#include "game/popups/PlayPopups.h"
#include "game/ui/MapWidgets.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/locale/Localization.h"
#include "services/TOBUConfigs.h"

namespace Lumora::Services {

using Engine::GameObject;

namespace {

constexpr const char* kRatePopupName = "RatePopup";
constexpr const char* kSharePopupName = "SharePopup";
constexpr const char* kProductName = "Lumora";

// The listener holds a Ref and not the popup itself, so a click that arrives after the popup is
// destroyed finds null and does nothing.
template <class P>
void OnClick(Core::AnimatedButton& button, P& popup, void (P::*action)()) {
    button.onClick.AddListener([ref = Engine::Ref<P>(&popup), action] {
        if (P* p = ref.get()) (p->*action)();
    });
}

// A prompt's frame with a picture, a line of text and one pill button.
template <class P>
P& BuildPrompt(GameObject* parent, const char* name, const char* titleWord, const char* textWord,
               const char* buttonName, const char* buttonWord, void (P::*press)(), void (P::*close)()) {
    // The popup component sits on the frame's root, so its object is the whole prompt and the
    // builders can hang their own pictures on it. P must offer both actions as plain void methods.
    const Game::UI::PopupFrame frame = Game::UI::MakePopupFrame(name, parent, {860, 900}, titleWord);
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<P>();
    Game::UI::MakeWordLabel("PromptText", &root, textWord, {0, -60}, {720, 200}, 46);
    Core::AnimatedButton& button =
        Game::UI::MakePillButton(buttonName, &root, "UI/Button", {0, -290}, {460, 150}, buttonWord);
    OnClick(Game::UI::WithClickSound(button), popup, press);
    // A frame can come without a close button; the prompt then has just its pill button.
    if (Core::AnimatedButton* closeButton = frame.closeButton)
        OnClick(Game::UI::WithClickSound(*closeButton), popup, close);
    return popup;
}

void RateOurGame() {
    AppLinks::Open(TOBUConfigs::StorePageAddress(), "the store page");
}

void ShareOurGame() {
    ShareApp::Instance().ShareText();
}

GameObject& BuildRatePopup(GameObject* parent) {
    RatePopup& popup =
        BuildPrompt<RatePopup>(parent, kRatePopupName, "prompts.rateTitle", "prompts.rateText", "RateButton",
                               "prompts.rate", &RatePopup::RateBtnClicked, &RatePopup::Rate_CloseBtnClicked);
    GameObject& root = popup.gameObject();
    const char* names[] = {"Star1", "Star2", "Star3", "Star4", "Star5"};
    // Stars stand 140 apart around the middle: i = 0 gives x = -280, i = 2 gives 0 and i = 4 gives
    // 280. They are plain images without a listener, so the rating itself happens on the store
    // page.
    for (int i = 0; i < 5; ++i)
        Game::UI::MakeImage(names[i], &root, "UI/Star", {static_cast<float>(i - 2) * 140, 170}, {130, 130});
    return root;
}

GameObject& BuildSharePopup(GameObject* parent) {
    SharePopup& popup = BuildPrompt<SharePopup>(
        parent, kSharePopupName, "prompts.shareTitle", "prompts.shareText", "ShareButton", "prompts.share",
        &SharePopup::ShareBtnClicked, &SharePopup::Close_ShareBtnClicked);
    GameObject& root = popup.gameObject();
    Game::UI::MakeImage("ShareImage", &root, "UI/ShareIcon", {0, 170}, {220, 220});
    return root;
}

}  // namespace

// ----- addresses -----

std::string AppLinks::PrivacyPolicy() {
    return Core::Settings::String("links/privacy", "");
}

std::string AppLinks::TermsOfService() {
    return Core::Settings::String("links/terms", "");
}

// The word in `what` serves the log line alone. False means that nothing was opened, either
// because the address is empty or because the system call reported failure.
bool AppLinks::Open(const std::string& address, const char* what) {
    if (address.empty()) {
        Engine::Log::Info(std::string("No address is set for ") + what + "; nothing opens");
        return false;
    }
    return Engine::Application::OpenURL(address);
}

// ----- sharing -----

ShareApp& ShareApp::Instance() {
    // The object survives scene changes, and Awake records the component in _instance, so later
    // calls return here and create nothing.
    if (ShareApp* live = _instance.get()) return *live;
    GameObject& object = Engine::CreateGameObject("ShareApp");
    Engine::DontDestroyOnLoad(object);
    return object.AddComponent<ShareApp>();
}

void ShareApp::Awake() {
    _instance = this;
    subject = kProductName;
    // The text is put together once, when the object is made; a store address that changes
    // afterwards does not reach it.
    body = std::string(kShareTextStart) + TOBUConfigs::StorePageAddress();
}

void ShareApp::OnDestroy() {
    // Only the recorded instance clears the reference, so destroying a second copy leaves the live
    // one reachable.
    if (_instance.get() == this) _instance = nullptr;
}

void ShareApp::ShareText() {
    // The desktop has no send intent: the text goes where the player can paste it, and a toast says so.
    if (Engine::Application::SetClipboardText(body))
        Core::ToastMessage::Show(Platform::Locale::Text("prompts.shareCopied"));
    else
        Core::ToastMessage::Show(Platform::Locale::Text("prompts.shareFailed"));
}

// ----- rate -----

void RatePopup::RateBtnClicked() {
    // Once the popup is on its way out, a further press neither opens the page again nor plans
    // another close.
    if (isClosing()) return;
    RateOurGame();
    Invoke(
        "ClosePopup", [this] { ClosePopup(); }, kCloseDelay);
}

void RatePopup::Rate_CloseBtnClicked() {
    Close();
}

void RatePopup::ClosePopup() {
    Close();
}

// ----- share -----

void SharePopup::ShareBtnClicked() {
    if (isClosing()) return;
    ShareOurGame();
    // The delay leaves the popup up for a moment after the toast has been asked for.
    Invoke(
        "ClosePopup", [this] { ClosePopup(); }, kCloseDelay);
}

void SharePopup::Close_ShareBtnClicked() {
    Close();
}

void SharePopup::ClosePopup() {
    Close();
}

void RegisterPrompts(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(TOBUConfigs::kRatePopup), BuildRatePopup);
    engine.RegisterTemplate(std::string(TOBUConfigs::kSharePopup), BuildSharePopup);
    TOBUConfigs::Hooks& hooks = TOBUConfigs::hooks();
    hooks.rateOurGame = RateOurGame;
    hooks.shareOurGame = ShareOurGame;
    // The address is looked up when the hook is called, not when it is registered, so the
    // setting's value at that moment counts.
    hooks.privacyPolicy = [] { AppLinks::Open(AppLinks::PrivacyPolicy(), "the privacy policy"); };
    hooks.termsOfService = [] { AppLinks::Open(AppLinks::TermsOfService(), "the terms of service"); };
    Game::Popups::WinPopup::shareOurGame = ShareOurGame;
}

}  // namespace Lumora::Services
