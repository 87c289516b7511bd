/*
 * Downloads the menu-ad document, fills the menu ad and three exit games from it, and decides what
 * the back key does. A routine fetches and parses the document, storing links and counts in the
 * menu-ad object and starting a picture download as each picture address becomes known. The exit
 * page reads its labels and links back from that object through its shared instance, so clicks use
 * whatever was read last. Popups are plain objects switched on and off, and their shown state is
 * what the back key, the menu ad and the scenes' overlay check all consult.
 */
#include "services/TOBUMenuAd.h"

#include <memory>
#include <optional>

#include "core/BaseScene.h"
#include "core/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/web/Web.h"
#include "platform/xml/XmlDocument.h"
#include "services/TOBUConfigs.h"
#include "services/TOBUMoreGames.h"

namespace Lumora::Services {
namespace {

void PlayButtonSound() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
}

// A reference that is unset counts as not shown, so callers need no null check of their own.
bool IsShown(const Engine::Ref<Engine::GameObject>& page) {
    return page && page->activeSelf();
}

void SetShown(const Engine::Ref<Engine::GameObject>& page, bool shown) {
    if (page) page->SetActive(shown);
}

// Where each exit game's values sit in the document, in the order they are read.
struct ExitAdPlace {
    const char* element;
    const char* first;
    const char* second;
};
// Row order matches exitAds. The first row names the link before the picture address and the other
// two the reverse; the reading loop relies on this through its i == 0 test, so change both
// together.
constexpr std::array<ExitAdPlace, 3> kExitAdPlaces{{
    {"ExitAd1", "ExitAdImageLink1", "ExitAdImageUrl1"},
    {"ExitAd2", "ExitAdImageUrl2", "ExitAdImageLink2"},
    {"ExitAd3", "ExitAdImageUrl3", "ExitAdImageLink3"},
}};

}  // namespace

void TOBUMenuAd::Awake() {
    // A second copy destroys itself and leaves the first in charge, with the overlay check still
    // pointing at it.
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    // The check looks the object up through instance on each call instead of capturing this, so it
    // answers false once the instance is gone.
    Core::BaseScene::SetOverlayShown([] {
        const TOBUMenuAd* self = instance.get();
        return self && self->AnyPageShown();
    });
}

void TOBUMenuAd::OnDestroy() {
    // A discarded duplicate also ends here and must not clear the live object's instance or
    // overlay check.
    if (instance.get() != this) return;
    instance = nullptr;
    Core::BaseScene::SetOverlayShown(nullptr);
}

void TOBUMenuAd::Update() {
    if (Engine::Input::backPressed()) OnBackKey();
}

void TOBUMenuAd::GetMenuAdAndExitAdsXmlData(std::string menuAdUrl) {
    // Stopping the earlier reading first keeps two documents from writing the same fields in turn.
    StopRoutine(documentRoutine_);
    documentRoutine_ = StartRoutine(ReadMenuAdDocument(std::move(menuAdUrl)));
}

Engine::Routine TOBUMenuAd::ReadMenuAdDocument(std::string menuAdUrl) {
    co_await Engine::Wait(0.1);
    if (menuAdUrl.empty()) co_return;
    const std::shared_ptr<Platform::Web::WebRequest> request =
        Platform::Web::Get(menuAdUrl, Platform::Web::RequestKind::Document, std::string(kMenuAdDocumentRoot));
    // Named, not a temporary of the co_await: the compiler would release the captured request twice.
    Engine::WaitAwaiter received = Engine::WaitUntil([request] { return request->isDone(); });
    co_await received;
    if (!request->succeeded()) {
        Engine::Log::Warning("The menu-ad document was not received: " + request->error());
        co_return;
    }
    std::string error;
    const std::string& folder = Engine::Application::persistentDataPath();
    // Keeping the copy is optional: with no data folder it is skipped, and a failed write is only
    // logged, since the parsing below uses the received text.
    if (!folder.empty() &&
        !Engine::WriteFileAtomically(folder + "/" + std::string(kMenuAdCacheFile), request->text(), error)) {
        Engine::Log::Warning("The menu-ad document could not be kept: " + error);
    }
    const std::unique_ptr<Platform::XmlDocument> document =
        Platform::XmlDocument::Parse(request->text(), error);
    if (!document) {
        Engine::Log::Warning("The menu-ad document cannot be read: " + error);
        co_return;
    }
    const std::string root(kMenuAdDocumentRoot);
    // Every value is read in the document's order; the first one missing stops the reading there,
    // and what was read before it stays.
    auto read = [&](const char* element, const char* attribute, std::string& into) {
        const std::optional<std::string> value = document->Attribute(root + "/" + element, attribute);
        if (!value) {
            Engine::Log::Warning(std::string("The menu-ad document lacks ") + element + "." + attribute +
                                 "; reading stops there");
            return false;
        }
        into = *value;
        return true;
    };
    if (!read("commongame", "MenuAdImageurl", MenuAdImageUrl) ||
        !read("commongame", "MenuAdImgLink", MenuAdImageLink))
        co_return;
    // Started before the exit games are read, so a gap further down does not cost the menu ad its
    // picture.
    downloadMenuAdImg(MenuAdImageUrl);
    for (std::size_t i = 0; i < exitAds.size(); ++i) {
        ExitAd& ad = exitAds[i];
        const ExitAdPlace& place = kExitAdPlaces[i];
        // Picks the target field to match the table's order. For example, if ExitAd2 lacks
        // ExitAdImageLink2, its picture address is already stored, but its picture is not
        // requested, game 3 is left untouched and the labels are not refreshed.
        const bool linkFirst = i == 0;
        if (!read(place.element, place.first, linkFirst ? ad.ExitAdImgLink : ad.ExitAdImgUrl) ||
            !read(place.element, place.second, linkFirst ? ad.ExitAdImgUrl : ad.ExitAdImgLink) ||
            !read(place.element, "noOfDownloads", ad.noOfDownloads))
            co_return;
        DownloadExitAdImg(static_cast<int>(i), ad.ExitAdImgUrl);
    }
    if (ExitPage* page = exitPage.get()) page->AssignGameNameAndDownloadsForExitpage();
}

void TOBUMenuAd::downloadMenuAdImg(std::string url) {
    // Runs as its own routine, so reading the document does not wait for the picture.
    StartRoutine(DownloadPromoPicture(std::move(url), MenuAdImage));
}

void TOBUMenuAd::DownloadExitAdImg(int index, std::string url) {
    StartRoutine(DownloadPromoPicture(std::move(url), exitAds.at(static_cast<std::size_t>(index)).ExitAdImg));
}

void TOBUMenuAd::ShowMenuAd(bool enabled) {
    if (!enabled || TOBUConfigs::isMenuAdShown) return;
    // The delay may run out after the player has left the home screen: the ad waits for the next visit.
    const std::string& scene = Engine::Engine::Get().activeScene().name();
    if (scene != kHomeScene || AnyPageShown()) return;
    Engine::GameObject* popup = menuAdPopup.get();
    if (!popup) return;
    popup->SetActive(true);
    // Set only once the popup is really up; an attempt on another scene, or under an open page,
    // does not use up the run's one showing.
    TOBUConfigs::isMenuAdShown = true;
    if (Engine::GameObject* close = menuAd_CloseBtn.get()) close->SetActive(false);
    // Scheduled by name so that Close_MenuAd can cancel it.
    Invoke(
        "EnableMenuADCloseBtn", [this] { EnableMenuADCloseBtn(); }, kCloseButtonDelay);
}

void TOBUMenuAd::EnableMenuADCloseBtn() {
    Engine::GameObject* close = menuAd_CloseBtn.get();
    // The ad may have been dismissed by a click during the delay, which does not cancel this call;
    // the button then stays hidden.
    if (!close || !IsShown(menuAdPopup)) return;
    close->SetActive(true);
    Engine::Tweens::ScaleTo(*close, Engine::Vec3::One(), kCloseButtonGrowTime).SetEase(Engine::Ease::Spring);
}

void TOBUMenuAd::MenuAdClicked() {
    PlayButtonSound();
    if (!MenuAdImageLink.empty()) Engine::Application::OpenURL(MenuAdImageLink);
    SetShown(menuAdPopup, false);
}

void TOBUMenuAd::Close_MenuAd() {
    PlayButtonSound();
    CancelInvoke("EnableMenuADCloseBtn");
    SetShown(menuAdPopup, false);
}

bool TOBUMenuAd::AnyPageShown() const {
    return IsShown(menuAdPopup) || IsShown(ExitPageObj) || IsShown(ExitWithInternetObj);
}

// The order runs from the topmost layer down, and each press is handled by one layer only. The
// exit prompts come first, then the menu ad, the scenes' own popups and the more-games page; with
// none of them open, the quit prompt appears.
void TOBUMenuAd::OnBackKey() {
    if (IsShown(ExitWithInternetObj) || IsShown(ExitPageObj)) {
        PlayButtonSound();
        SetShown(ExitWithInternetObj, false);
        SetShown(ExitPageObj, false);
        return;
    }
    if (IsShown(menuAdPopup)) {
        // Like the close button: only once it is there to press.
        if (IsShown(menuAd_CloseBtn)) Close_MenuAd();
        // The key is swallowed even while the close button is still hidden, so it cannot reach the
        // scene beneath the ad.
        return;
    }
    for (Core::BaseScene* scene : Engine::Engine::Get().FindObjectsOfType<Core::BaseScene>()) {
        if (scene->CloseTopmostOnBack()) return;
    }
    if (TOBUMoreGames* games = TOBUMoreGames::instance.get();
        games && games->moreGamesObj && games->moreGamesObj->activeInHierarchy()) {
        games->CloseBtn();
        return;
    }
    PlayButtonSound();
    SetShown(Platform::Web::IsReachable() ? ExitWithInternetObj : ExitPageObj, true);
}

void ExitPage::Awake() {
    _instance = this;
}

void ExitPage::OnDestroy() {
    // Clears the reference only if it is still this page, as a page created later may have
    // replaced it.
    if (_instance.get() == this) _instance = nullptr;
}

void ExitPage::Yes() {
    PlayButtonSound();
    Engine::Application::Quit();
}

void ExitPage::ExitWithInternet_NoBtnClicked() {
    PlayButtonSound();
    SetShown(exitWithInternetPopup, false);
}

void ExitPage::ExitWithoutInternet_NoBtnClicked() {
    PlayButtonSound();
    SetShown(exitwithoutInternetPopup, false);
}

void ExitPage::CloseExitWithInternet() {
    SetShown(exitWithInternetPopup, false);
}

void ExitPage::CloseExitWithoutInternet() {
    SetShown(exitwithoutInternetPopup, false);
}

void ExitPage::RateOurGameBtnClicked() {
    PlayButtonSound();
    Engine::Application::OpenURL(TOBUConfigs::StorePageAddress());
}

void ExitPage::AssignGameNameAndDownloadsForExitpage() {
    const TOBUMenuAd* ads = TOBUMenuAd::instance.get();
    // Label i takes the count of exit game i, both arrays holding three. Without a menu-ad object
    // the labels are blanked.
    for (std::size_t i = 0; i < DownloadText.size(); ++i) {
        if (Engine::Text* label = DownloadText[i].get())
            label->text = ads ? ads->exitAds[i].noOfDownloads : "";
    }
}

void ExitPage::GameClicked(int index) {
    PlayButtonSound();
    const TOBUMenuAd* ads = TOBUMenuAd::instance.get();
    if (!ads) return;
    // The index is 0 to 2, as passed by the three button handlers; at() throws for anything else.
    // A game whose link was not read only plays the sound.
    const std::string& link = ads->exitAds.at(static_cast<std::size_t>(index)).ExitAdImgLink;
    if (!link.empty()) Engine::Application::OpenURL(link);
}

}  // namespace Lumora::Services
