/*
 * Builds the start-up screen and the update popup, and connects their buttons. BuildStartupScene
 * lays out the loading page, the hidden agreement page and, when its template exists, the welcome
 * page, then hands all three to a TOBUConfigs object, which decides what shows and when to move
 * on. Accepting the agreement stores the consent and gives control back to that object.
 */
#include "services/StartupScene.h"

#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/Settings.h"
#include "game/common/Loader.h"
#include "game/common/ProgressKeys.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SplashIntroScene.h"
#include "game/ui/Loading.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "platform/engine/Application.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "services/TOBUConfigs.h"

namespace Lumora::Services {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using namespace Game::UI;

// The listener keeps a Ref and looks the target up at click time, so a click that comes after the
// target is gone does nothing instead of calling through a dead pointer.
template <class T>
void OnClick(Core::AnimatedButton& button, T& target, void (T::*action)()) {
    Engine::Ref<T> ref(&target);
    WithClickSound(button).onClick.AddListener([ref, action] {
        if (T* live = ref.get()) (live->*action)();
    });
}

GameObject& BuildUserAgreementPage(GameObject* canvas) {
    const PopupFrame frame = MakePopupFrame("UserAgreementPage", canvas, {940, 1120}, "AgreementTitleID");
    GameObject& page = *frame.root;
    auto& agreement = page.AddComponent<UserAgreement>();
    // Accepting is the only way on: nothing loads until the player has.
    if (frame.closeButton) frame.closeButton->gameObject().SetActive(false);
    MakeWordLabel("AgreementText", &page, "AgreementTextID", {0, 200}, {800, 360}, 44);
    OnClick(MakePillButton("PrivacyPolicyButton", &page, "UI/ButtonBlue", {0, -60}, {600, 120},
                           "AgreementPrivacyID"),
            agreement, &UserAgreement::PPClicked);
    OnClick(MakePillButton("TermsButton", &page, "UI/ButtonBlue", {0, -200}, {600, 120}, "AgreementTermsID"),
            agreement, &UserAgreement::AgreementClicked);
    OnClick(MakePillButton("AcceptButton", &page, "UI/Button", {0, -400}, {520, 170}, "AgreementAcceptID"),
            agreement, &UserAgreement::GuestBtnClicked);
    // Starts hidden; TOBUConfigs::ShowUserAgreement switches it on when the consent is not stored
    // yet.
    page.SetActive(false);
    return page;
}

// Unlike the agreement page, the root is returned active, since it is built as a template for a
// popup being opened. The later button and the frame's own close button do the same thing.
GameObject& BuildUpdateGamePopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("UpdateGamePopup", parent, {900, 860}, "UpdateTitleID");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<UpdateGamePopup>();
    MakeWordLabel("UpdateText", &root, "UpdateTextID", {0, 110}, {780, 320}, 44);
    OnClick(MakePillButton("UpdateButton", &root, "UI/Button", {0, -150}, {480, 160}, "UpdateButtonID"),
            popup, &UpdateGamePopup::OkayBtnClicked);
    OnClick(MakePillButton("LaterButton", &root, "UI/ButtonGrey", {0, -320}, {360, 120}, "UpdateLaterID"),
            popup, &UpdateGamePopup::CloseBtnClicked);
    if (frame.closeButton) OnClick(*frame.closeButton, popup, &UpdateGamePopup::CloseBtnClicked);
    return root;
}

void BuildStartupScene() {
    Core::CreateAudioManagers();
    Engine::CreateGameObject("Loader").AddComponent<Game::Common::Loader>();
    GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    MenuWidgets::MakeStretched(&canvas, "Background").AddComponent<Engine::Image>().sprite =
        "UI/HomeBackground";
    MakeImage("TitleName", &canvas, "UI/HomeTitle", {0, 380}, {940, 520}).preserveAspect = true;

    GameObject& loadingPage = MakeRect("LoadingPage", &canvas, {0, 0}, {1080, 1920}).gameObject();
    MakeLoading("Loading", &loadingPage, {0, -420});
    GameObject& agreementPage = BuildUserAgreementPage(&canvas);
    // Stays null without the template, and TOBUConfigs::ShowWelcomeBonusPopup then goes straight
    // to the next scene.
    GameObject* welcome = nullptr;
    if (Engine::Engine::Get().HasTemplate(kWelcomeBonusPage)) {
        welcome = Engine::Instantiate(kWelcomeBonusPage, &canvas);
        if (welcome) welcome->SetActive(false);
    }

    // TOBUConfigs::Start reads the category, the server and loadingTime, so they have to be set
    // here, before its first frame. loadingTime is the wait in seconds for a player who has
    // already accepted; menuAdDelay is the wait between a menu report and its ad.
    auto& configs = Engine::CreateGameObject("TOBUConfigs").AddComponent<TOBUConfigs>();
    configs.game_category = TOBUConfigs::GameCategory::MatchThreeGames;
    configs.NextSceneName = std::string(Game::Scenes::kHomeScene);
    configs.loadingTime = 3;
    configs.menuAdDelay = 2.0f;
    // When both addresses are empty and no override is set, TOBUConfigs reads the documents
    // shipped with the game.
    configs.xmlLink = Core::Settings::String("remoteConfig/address", "");
    configs.serverAddress = Core::Settings::String("remoteConfig/server", "");
    configs.loadingPage = &loadingPage;
    configs.UserAgreementPage = &agreementPage;
    configs.welcomeBonusPopup = welcome;
}

}  // namespace

void UserAgreement::GuestBtnClicked() {
    // Stored first, so the consent is kept even when no TOBUConfigs is alive, and the next launch
    // skips this page.
    Game::Common::PromptKeys::UserAgreement.Set(true);
    gameObject().SetActive(false);
    TOBUConfigs* configs = TOBUConfigs::instance.get();
    if (!configs) return;
    // ShowUserAgreement switched the loading page off. It comes back for the move to the next
    // scene, unless ShowWelcomeBonusPopup hides it again for the gift.
    if (configs->loadingPage) configs->loadingPage->SetActive(true);
    configs->ShowWelcomeBonusPopup();
}

void UserAgreement::PPClicked() {
    if (TOBUConfigs* configs = TOBUConfigs::instance.get()) configs->PrivacyPolicy();
}

void UserAgreement::AgreementClicked() {
    if (TOBUConfigs* configs = TOBUConfigs::instance.get()) configs->TermsOfService();
}

void UpdateGamePopup::OkayBtnClicked() {
    // The address comes from a static method, so the button works without a live TOBUConfigs.
    Engine::Application::OpenURL(TOBUConfigs::StorePageAddress());
    Close();
}

void UpdateGamePopup::CloseBtnClicked() {
    Close();
}

void RegisterStartupScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(Game::Scenes::kStartupScene), BuildStartupScene);
    // OpenPopupOnScene looks the popup up under this same constant; without the registration it
    // logs a warning and drops the request.
    engine.RegisterTemplate(std::string(TOBUConfigs::kUpdateGamePopup), BuildUpdateGamePopup);
}

}  // namespace Lumora::Services
