/*
 * Fills a promotion panel from the cached XML configuration and runs its icon, banner and pages.
 * Start schedules the read; the read stores texts and links in the fields, starts the pictures,
 * then refreshes labels, banner and icon. The button handlers work from those same fields, so a
 * press before the read finds their initial values. The static iconWanted_ keeps a page's request
 * while no panel exists, and randNum remembers which icon was picked, so that it can be hidden
 * later.
 */
#include "services/TOBUMoreGames.h"

#include <charconv>
#include <memory>
#include <optional>

#include "core/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/web/Web.h"
#include "platform/xml/XmlDocument.h"

namespace Lumora::Services {
namespace {

// The configuration is a document: the same cap as when it was downloaded.
constexpr std::size_t kCacheFileBytes = std::size_t{1} << 20;

void PlayButtonSound() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The sound comes first and does not depend on the link: with an empty link, as before the
// configuration was read, the press is heard but nothing opens.
void OpenLink(const std::string& link) {
    PlayButtonSound();
    if (!link.empty()) Engine::Application::OpenURL(link);
}

// Accepts the text only if the number fills it to the last character. "1" gives 1 and "-1" gives
// -1, while "", " 1", "1x" and a value too large for an int give nothing.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void TOBUMoreGames::Awake() {
    instance = this;
}

void TOBUMoreGames::OnDestroy() {
    // A panel that is no longer the registered one leaves the reference alone, so its late end
    // does not unregister its successor.
    if (instance.get() == this) instance = nullptr;
}

void TOBUMoreGames::Start() {
    Invoke(
        "GetMoreGamesDataFromXML", [this] { GetMoreGamesDataFromXML(); }, kReadDelay);
}

void TOBUMoreGames::GetMoreGamesDataFromXML() {
    const std::string& folder = Engine::Application::persistentDataPath();
    // Without a folder the path would start at the file system's root, so nothing is read and the
    // labels stay untouched.
    if (folder.empty()) return;
    std::string error;
    const std::unique_ptr<Platform::XmlDocument> document = Platform::XmlDocument::Load(
        folder + "/" + std::string(kRemoteConfigCacheFile), kCacheFileBytes, error);
    if (!document || document->rootName() != kRemoteConfigRoot) {
        // No good configuration yet (a first launch offline): the panel keeps what it was built with.
        Engine::Log::Info("More games: no configuration kept yet" +
                          (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    const std::string root(kRemoteConfigRoot);
    // Shared by all the reads below: once it is false, every later read returns at once and both
    // loops end. If MoreGames2 lacks GameTagLine2, page 1 is whole, page 2 has its new picture
    // address, link and title, and pages 3 and 4 and the icons are not read.
    bool complete = true;
    // Read in the document's order; the first value missing stops the reading, keeping what came before.
    auto read = [&](const std::string& element, const std::string& attribute, std::string& into) {
        if (!complete) return false;
        const std::optional<std::string> value = document->Attribute(root + "/" + element, attribute);
        if (!value) {
            Engine::Log::Warning("More games: the configuration lacks " + element + "." + attribute);
            complete = false;
            return false;
        }
        // Written only when the attribute exists, so a missing one leaves the field's former
        // value.
        into = *value;
        return true;
    };

    std::string lcAdUrl;
    std::string showText;
    if (read("LCAd", "lcadurl", lcAdUrl) && read("LCAd", "lcadlink", LcAdLink) &&
        read("LCAd", "showlcad", showText)) {
        // The banner's picture starts only after showlcad parsed. Other whole numbers are accepted
        // too, but only 1 shows anything.
        if (const auto shown = WholeNumber(showText)) {
            showLcAd = *shown;
            StartRoutine(DownloadPromoPicture(lcAdUrl, LcAdImg));
        } else {
            Engine::Log::Warning("More games: showlcad is not a number");
            complete = false;
        }
    }
    for (int i = 0; i < kPages && complete; ++i) {
        MoreGame& game = moreGames[static_cast<std::size_t>(i)];
        // The document counts from 1 and the array from 0: i = 0 reads MoreGames1 with
        // MoreGamesImageUrl1 into moreGames[0].
        const std::string element = "MoreGames" + std::to_string(i + 1);
        const std::string digit = std::to_string(i + 1);
        if (read(element, "MoreGamesImageUrl" + digit, game.imageUrl) &&
            read(element, "MoreGamesImageLink" + digit, game.MoreGamesImgLink) &&
            read(element, "GameTitleName" + digit, game.GameTitleName) &&
            read(element, "GameTagLine" + digit, game.GameTagLine) &&
            read(element, "GameDescription" + digit, game.GameDescription)) {
            StartRoutine(DownloadPromoPicture(game.imageUrl, game.MoreGamesImg));
        }
    }
    for (int i = 0; i < kPages && complete; ++i) {
        std::string iconUrl;
        if (read("SmallMG_Icons", "Icon" + std::to_string(i + 1), iconUrl))
            StartRoutine(DownloadPromoPicture(iconUrl, moreGamesIconImg[static_cast<std::size_t>(i)]));
    }
    // Reached after a partial reading too, so the values that did arrive are shown.
    SetGameDetailsFromXMl();
    ShowLCAd();
    // An earlier request found showLcAd still at 0 and showed no icon, so it is repeated now that
    // the data are in.
    if (iconWanted_) EnableRandomMGIcon();
}

void TOBUMoreGames::SetGameDetailsFromXMl() {
    for (const MoreGame& game : moreGames) {
        if (Engine::Text* label = game.gameNameText.get()) label->text = game.GameTitleName;
        if (Engine::Text* label = game.gametagTxt.get()) label->text = game.GameTagLine;
        if (Engine::Text* label = game.gameDescTxt.get()) label->text = game.GameDescription;
    }
}

void TOBUMoreGames::EnableRandomMGIcon() {
    // Noted before the checks, so a request made offline or before the data is not lost. Offline,
    // the icons then stay as they are.
    iconWanted_ = true;
    if (!Platform::Web::IsReachable()) return;
    // Hiding them all first leaves at most one icon showing after a new pick.
    for (const auto& icon : moreGamesIcon) SetShown(icon, false);
    if (showLcAd != 1) return;
    // The result indexes the array directly, so this relies on the upper bound being left out: 0
    // to 3.
    randNum = Engine::Random::Range(0, kPages);
    SetShown(moreGamesIcon[static_cast<std::size_t>(randNum)], true);
}

void TOBUMoreGames::SetIconWanted(bool wanted) {
    iconWanted_ = wanted;
    TOBUMoreGames* games = instance.get();
    // With no panel yet, the stored wish is enough: the read picks it up later.
    if (!games) return;
    if (wanted)
        games->EnableRandomMGIcon();
    else
        games->DisableRandomMGIcon();
}

void TOBUMoreGames::ShowMoreGames() {
    const TOBUMoreGames* games = instance.get();
    OpenLink(games ? games->playStoreMGLink : std::string(kPlayStoreMGLink));
}

void TOBUMoreGames::DisableRandomMGIcon() {
    iconWanted_ = false;
    SetShown(moreGamesIcon.at(static_cast<std::size_t>(randNum)), false);
}

void TOBUMoreGames::ShowLCAd() {
    if (Platform::Web::IsReachable() && showLcAd == 1) SetShown(lcAdObj, true);
}

void TOBUMoreGames::DisableLCAd() {
    PlayButtonSound();
    SetShown(lcAdObj, false);
}

// Takes the icon's number from 1 to 4, one more than its array index; other numbers do nothing,
// not even play the sound.
void TOBUMoreGames::MGIconClicked(int num) {
    if (num < 1 || num > kPages) return;
    PlayButtonSound();
    count = num;
    SetShown(moreGamesObj, true);
    SetShown(moreGamesIcon.at(static_cast<std::size_t>(randNum)), false);
    TweenMoreGames(num - 1);
    EnableDotObj(num - 1);
}

void TOBUMoreGames::TweenMoreGames(int myIndex) {
    Engine::GameObject* strip = allMoreGames.get();
    if (!strip || myIndex < 0 || myIndex >= kPages) return;
    // Quick presses would otherwise leave two tweens pulling the strip to different pages.
    Engine::Tweens::Cancel(*strip);
    Engine::Vec3 to = strip->transform().localPosition();
    // Only x changes, to the strip position stored for that page; y and z stay as they are.
    to.x = val[static_cast<std::size_t>(myIndex)];
    Engine::Tweens::MoveLocalTo(*strip, to, kPageTweenTime).SetEase(Engine::Ease::Linear);
}

void TOBUMoreGames::EnableDotObj(int dotIndex) {
    if (dotIndex < 0 || dotIndex >= kPages) return;
    for (int i = 0; i < kPages; ++i) {
        if (Engine::Image* dot = dotObj[static_cast<std::size_t>(i)].get())
            dot->color = i == dotIndex ? dotWhiteClr : dotBlackClr;
    }
}

void TOBUMoreGames::PageTo(int page) {
    PlayButtonSound();
    index = page;
    TweenMoreGames(index);
    EnableDotObj(index);
}

void TOBUMoreGames::NextBtnClicked() {
    // Wraps from the last page to the first: (3 + 1) % 4 is 0.
    PageTo((index + 1) % kPages);
}

void TOBUMoreGames::PrevBtnClicked() {
    // Adding kPages first keeps the left side from going negative, where % would give -1: from
    // page 0, (0 + 4 - 1) % 4 is 3.
    PageTo((index + kPages - 1) % kPages);
}

void TOBUMoreGames::CloseBtn() {
    PlayButtonSound();
    SetShown(moreGamesObj, false);
    EnableRandomMGIcon();
}

void TOBUMoreGames::MgClicked(int page) {
    OpenLink(moreGames.at(static_cast<std::size_t>(page)).MoreGamesImgLink);
}

void TOBUMoreGames::LcAdClicked() {
    OpenLink(LcAdLink);
}

}  // namespace Lumora::Services
