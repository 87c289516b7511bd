/*
 * Builds the object trees of the cross-promotion screens in code and connects them to the
 * components that run them. Builders create the widgets, hand pointers to them to TOBUMenuAd,
 * ExitPage or TOBUMoreGames, and route taps to those components' methods; the pictures and texts
 * are left for other code to fill. A component is added before its widgets are built, because the
 * click listeners need an owner to refer to. Popups, icons and the banner start inactive and wait
 * to be shown. The two register functions publish the templates and set the shared configuration
 * hooks, through which the configuration reaches these screens.
 */
#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectMask.h"
#include "services/TOBUConfigs.h"
#include "services/TOBUMenuAd.h"
#include "services/TOBUMoreGames.h"

// The look of the cross-promotion: the game's purple panels and pill buttons, and a gold tag on every
// promoted surface saying that these are the maker's own games.
namespace Lumora::Services {
namespace {

namespace UI = Game::UI;
using Engine::GameObject;

constexpr int kOverlaySortingOrder = 31000;  // above every scene and popup, below the scene fade
// The menu ad's close button starts at this scale while still inactive, so whatever reveals it has
// to bring it up to full size as well.
constexpr Engine::Vec3 kCloseButtonStartScale{0.3f, 0.3f, 1};
// Width of the viewport, of a page and of the step between pages. The three have to stay equal, or
// a neighbouring page would show at the edge or the strip would stop off centre.
constexpr float kPageWidth = 880;

// The listener holds a reference to the owner instead of a plain pointer and looks it up at the
// tap, so a tap after the owner is gone does nothing. The action is copied into the listener,
// which outlives this call.
template <class T, class Action>
void OnClick(Core::AnimatedButton& button, T& owner, Action action) {
    button.onClick.AddListener([self = Engine::Ref<T>(&owner), action] {
        if (T* target = self.get()) action(*target);
    });
}

// The picture component goes on the button's own object, so the promoted image and the tap area
// are one. The stem tells apart the pictures of a screen and has to be unique among them.
PromoPicture& AddPicture(Core::AnimatedButton& button, std::string stem) {
    auto& picture = button.gameObject().AddComponent<PromoPicture>();
    picture.stem = std::move(stem);
    return picture;
}

// The label is sized from the tag: a tag of 460 by 96 gets a label 430 wide with text of about 40.
// A new tag size therefore needs no text size of its own.
void MakeHouseTag(GameObject* parent, Engine::Vec2 position, Engine::Vec2 size,
                  std::string_view wordId = "PromoHouseID") {
    Engine::Image& tag = UI::MakeImage("HouseTag", parent, "UI/PromoTag", position, size);
    // The tag overlaps tappable pictures, so it must not take the taps meant for them.
    tag.raycastTarget = false;
    UI::MakeWordLabel("Label", &tag.gameObject(), wordId, {0, 2}, {size.x - 30, size.y}, size.y * 0.42f,
                      UI::kInkPlum)
        .bold = true;
}

// The popup is filled while active and hidden as the last step. Its entry state is Open, and ads
// keeps the pointers through which the popup, its picture and its close button are reached later.
void BuildMenuAd(GameObject& canvas, TOBUMenuAd& ads) {
    GameObject& popup = UI::MenuWidgets::MakeStretched(&canvas, "MenuAdPopup");
    popup.AddComponent<Engine::Animator>().entryState = "Open";
    UI::MakeDimmedBackdrop(&popup);
    // The frame takes taps itself, so one that lands beside the picture is not passed to what lies
    // behind the popup.
    UI::MakeImage("Frame", &popup, "UI/PopupPanel", {0, -20}, {960, 1480}).raycastTarget = true;
    Core::AnimatedButton& image =
        UI::MakePillButton("MenuAdImage", &popup, "UI/PromoMenuAd", {0, -50}, {840, 1220}, "");
    OnClick(image, ads, [](TOBUMenuAd& self) { self.MenuAdClicked(); });
    ads.MenuAdImage = &AddPicture(image, "MenuAdImage");
    MakeHouseTag(&popup, {0, 690}, {460, 96});
    Core::AnimatedButton& close =
        UI::MakePillButton("CloseButton", &popup, "UI/Close", {430, 680}, {130, 130}, "");
    OnClick(close, ads, [](TOBUMenuAd& self) { self.Close_MenuAd(); });
    close.transform().SetLocalScale(kCloseButtonStartScale);
    // Hidden separately from the popup: activating the popup alone does not bring up the close
    // button, which has to be activated through menuAd_CloseBtn.
    close.gameObject().SetActive(false);
    ads.menuAd_CloseBtn = &close.gameObject();
    ads.menuAdPopup = &popup;
    popup.SetActive(false);
}

// Returns the root so that the caller can store it with both the exit page and the menu ad
// component. The close button and the No button call different methods of the page, so a change to
// one does not carry over to the other.
GameObject& BuildExitWithoutInternet(GameObject& page, ExitPage& exit) {
    const UI::PopupFrame frame =
        UI::MakePopupFrame("ExitWithoutInternet", &page, {900, 640}, "PromoExitTitleID");
    OnClick(*frame.closeButton, exit, [](ExitPage& self) { self.CloseExitWithoutInternet(); });
    UI::MakeWordLabel("Question", frame.root, "PromoExitQuestionID", {0, 50}, {760, 200}, 50);
    OnClick(UI::MakePillButton("YesButton", frame.root, "UI/ButtonRed", {-200, -190}, {340, 140},
                               "PromoExitYesID"),
            exit, [](ExitPage& self) { self.Yes(); });
    OnClick(UI::MakePillButton("NoButton", frame.root, "UI/Button", {200, -190}, {340, 140}, "PromoExitNoID"),
            exit, [](ExitPage& self) { self.ExitWithoutInternet_NoBtnClicked(); });
    frame.root->SetActive(false);
    return *frame.root;
}

// Fills two owners from one loop: the promoted pictures belong to ads and the download counts to
// exit. Index i means the same game in both arrays, so they have to be filled in step.
GameObject& BuildExitWithInternet(GameObject& page, ExitPage& exit, TOBUMenuAd& ads) {
    const UI::PopupFrame frame =
        UI::MakePopupFrame("ExitWithInternet", &page, {1000, 1240}, "PromoExitTitleID");
    OnClick(*frame.closeButton, exit, [](ExitPage& self) { self.CloseExitWithInternet(); });
    UI::MakeWordLabel("Question", frame.root, "PromoExitQuestionID", {0, 440}, {860, 130}, 46);
    MakeHouseTag(frame.root, {0, 330}, {420, 84});
    UI::MakeWordLabel("TryGames", frame.root, "PromoExitTryGamesID", {0, 240}, {860, 90}, 38, UI::kInkGold);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Three columns centred on the panel: x is -300, 0 and 300.
        const float x = -300.0f + 300.0f * static_cast<float>(i);
        Core::AnimatedButton& game =
            UI::MakePillButton(("Game" + n).c_str(), frame.root, "UI/PromoGame", {x, 50}, {260, 260}, "");
        // Indices start at 0 but names and stems at 1, so exitAds[0] gets the stem ExitAdImg1.
        ads.exitAds[static_cast<std::size_t>(i)].ExitAdImg = &AddPicture(game, "ExitAdImg" + n);
        // The index is captured by value because the listener runs long after the loop has ended.
        OnClick(game, exit, [i](ExitPage& self) {
            if (i == 0) self.Game1Clicked();
            if (i == 1) self.Game2Clicked();
            if (i == 2) self.Game3Clicked();
        });
        exit.DownloadText[static_cast<std::size_t>(i)] = &UI::MakeValueLabel(
            ("Downloads" + n).c_str(), frame.root, {x, -120}, {280, 70}, 40, UI::kInkGold);
    }
    OnClick(
        UI::MakePillButton("RateButton", frame.root, "UI/ButtonBlue", {0, -260}, {420, 130}, "PromoRateUsID"),
        exit, [](ExitPage& self) { self.RateOurGameBtnClicked(); });
    OnClick(UI::MakePillButton("YesButton", frame.root, "UI/ButtonRed", {-220, -440}, {380, 140},
                               "PromoExitYesID"),
            exit, [](ExitPage& self) { self.Yes(); });
    OnClick(UI::MakePillButton("NoButton", frame.root, "UI/Button", {220, -440}, {380, 140}, "PromoExitNoID"),
            exit, [](ExitPage& self) { self.ExitWithInternet_NoBtnClicked(); });
    frame.root->SetActive(false);
    return *frame.root;
}

// The menu ad and both exit popups share one canvas, so they have the same sorting order above the
// scenes. The ads component has to exist before either exit popup is built, because the one with
// internet stores its pictures in it.
GameObject& BuildTOBUMenuAd(GameObject* parent) {
    GameObject& canvas = Engine::CreateGameObject(std::string(Game::Scenes::kTOBUMenuAdTemplate), parent);
    canvas.AddComponent<Engine::Canvas>().sortingOrder = kOverlaySortingOrder;
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    auto& ads = canvas.AddComponent<TOBUMenuAd>();
    BuildMenuAd(canvas, ads);

    GameObject& page = UI::MenuWidgets::MakeStretched(&canvas, "ExitPage");
    auto& exit = page.AddComponent<ExitPage>();
    // The same popup is stored with both components, so either can show or hide it. The page
    // object itself stays active; just its two popups are hidden.
    ads.ExitPageObj = exit.exitwithoutInternetPopup = &BuildExitWithoutInternet(page, exit);
    ads.ExitWithInternetObj = exit.exitWithInternetPopup = &BuildExitWithInternet(page, exit, ads);
    ads.exitPage = &exit;
    return canvas;
}

// Pages lie side by side on a strip that moves behind a masked viewport, so turning a page means
// moving the strip and not swapping objects. The panel is hidden once it is complete.
void BuildMoreGamesPanel(GameObject& root, TOBUMoreGames& games) {
    const UI::PopupFrame frame =
        UI::MakePopupFrame("MoreGamesPanel", &root, {1000, 1500}, "PromoMoreGamesTitleID");
    OnClick(*frame.closeButton, games, [](TOBUMoreGames& self) { self.CloseBtn(); });
    MakeHouseTag(frame.root, {0, 610}, {420, 84});
    GameObject& viewport = UI::MakeRect("Viewport", frame.root, {0, 0}, {kPageWidth, 1100}).gameObject();
    viewport.AddComponent<Engine::RectMask>();
    GameObject& strip = UI::MakeRect("AllMoreGames", &viewport, {0, 0}, {kPageWidth, 1100}).gameObject();
    games.allMoreGames = &strip;
    for (int i = 0; i < TOBUMoreGames::kPages; ++i) {
        const std::string n = std::to_string(i + 1);
        auto& game = games.moreGames[static_cast<std::size_t>(i)];
        // The strip position that centres page i, the negative of the page's own offset: page 2
        // sits at x 1760, so the strip has to stand at -1760 to bring it to 0.
        games.val[static_cast<std::size_t>(i)] = -kPageWidth * static_cast<float>(i);
        GameObject& page = UI::MakeRect(("Page" + n).c_str(), &strip, {kPageWidth * static_cast<float>(i), 0},
                                        {kPageWidth, 1100})
                               .gameObject();
        // Shared by the picture and the button of a page, so both open the same game. Indices 0 to
        // 3 have a method here; a further page would need its own branch, or its taps would do
        // nothing.
        auto open = [i](TOBUMoreGames& self) {
            if (i == 0) self.Mg1Clicked();
            if (i == 1) self.Mg2Clicked();
            if (i == 2) self.Mg3Clicked();
            if (i == 3) self.Mg4Clicked();
        };
        Core::AnimatedButton& picture =
            UI::MakePillButton("Picture", &page, "UI/PromoGame", {0, 240}, {520, 520}, "");
        game.MoreGamesImg = &AddPicture(picture, "MoreGamesImg" + n);
        OnClick(picture, games, open);
        Engine::Text& name = UI::MakeValueLabel("GameName", &page, {0, -90}, {820, 90}, 56, UI::kInkGold);
        name.bold = true;
        game.gameNameText = &name;
        game.gametagTxt = &UI::MakeValueLabel("GameTag", &page, {0, -170}, {820, 70}, 40);
        game.gameDescTxt = &UI::MakeValueLabel("GameDesc", &page, {0, -285}, {820, 160}, 34);
        OnClick(UI::MakePillButton("GetButton", &page, "UI/Button", {0, -460}, {360, 120}, "PromoGetGameID"),
                games, open);
    }
    OnClick(UI::MakePillButton("PrevButton", frame.root, "UI/ArrowPrev", {-440, 40}, {110, 110}, ""), games,
            [](TOBUMoreGames& self) { self.PrevBtnClicked(); });
    OnClick(UI::MakePillButton("NextButton", frame.root, "UI/ArrowNext", {440, 40}, {110, 110}, ""), games,
            [](TOBUMoreGames& self) { self.NextBtnClicked(); });
    for (int i = 0; i < TOBUMoreGames::kPages; ++i) {
        // The spacing centres four dots, at x -90, -30, 30 and 90. Another number of pages needs a
        // new starting offset.
        Engine::Image& dot = UI::MakeImage(("Dot" + std::to_string(i + 1)).c_str(), frame.root, "UI/PageDot",
                                           {-90.0f + 60.0f * static_cast<float>(i), -620}, {40, 40});
        dot.raycastTarget = false;
        // The strip starts at 0, which shows page 0, so the first dot starts in the current-page
        // colour.
        dot.color = i == 0 ? games.dotWhiteClr : games.dotBlackClr;
        games.dotObj[static_cast<std::size_t>(i)] = &dot;
    }
    games.moreGamesObj = frame.root;
    frame.root->SetActive(false);
}

// The side icons, the banner and the panel hang under one root with one component. The root stays
// active while those parts are hidden, so they can be shown one by one.
GameObject& BuildTOBUMoreGames(GameObject* parent) {
    GameObject& root = UI::MenuWidgets::MakeStretched(parent, "TOBUMoreGames");
    auto& games = root.AddComponent<TOBUMoreGames>();

    GameObject& icons = UI::MakeRect("MoreGamesIcons", &root, {-420, -20}, {180, 180}).gameObject();
    for (int i = 0; i < TOBUMoreGames::kPages; ++i) {
        const std::string n = std::to_string(i + 1);
        // The icons are stacked at the same spot and start hidden, so they are meant to be shown
        // one at a time.
        Core::AnimatedButton& icon =
            UI::MakePillButton(("MoreGamesIcon" + n).c_str(), &icons, "UI/PromoIcon", {0, 0}, {170, 170}, "");
        games.moreGamesIconImg[static_cast<std::size_t>(i)] = &AddPicture(icon, "MoreGamesIcon" + n);
        // MGIconClicked gets a number counted from 1, unlike the arrays, which are indexed from 0.
        OnClick(icon, games, [i](TOBUMoreGames& self) { self.MGIconClicked(i + 1); });
        MakeHouseTag(&icon.gameObject(), {0, -100}, {250, 50}, "PromoShortID");
        games.moreGamesIcon[static_cast<std::size_t>(i)] = &icon.gameObject();
        icon.gameObject().SetActive(false);
    }

    GameObject& banner = UI::MakeRect("LcAd", &root, {0, -560}, {900, 220}).gameObject();
    Core::AnimatedButton& bannerImage =
        UI::MakePillButton("LcAdImg", &banner, "UI/PromoBanner", {0, 0}, {900, 220}, "");
    games.LcAdImg = &AddPicture(bannerImage, "LcAdImg");
    OnClick(bannerImage, games, [](TOBUMoreGames& self) { self.LcAdClicked(); });
    MakeHouseTag(&banner, {-280, 104}, {300, 64});
    OnClick(UI::MakePillButton("CloseButton", &banner, "UI/Close", {430, 96}, {80, 80}, ""), games,
            [](TOBUMoreGames& self) { self.DisableLCAd(); });
    games.lcAdObj = &banner;
    banner.SetActive(false);

    BuildMoreGamesPanel(root, games);
    return root;
}

}  // namespace

// The hooks are shared state, so this has to run before the configuration calls them. They look up
// the instances at the time of the call, since neither object need exist at registration.
void RegisterTOBUMenuAd(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(Game::Scenes::kTOBUMenuAdTemplate), BuildTOBUMenuAd);
    TOBUConfigs::Hooks& hooks = TOBUConfigs::hooks();
    // The configuration may arrive while the start-up scene shows, before any screen made the object.
    hooks.beginMenuAdRoutine = [] {
        const TOBUConfigs* configs = TOBUConfigs::instance.get();
        if (!configs) return;
        Game::Scenes::MakeSceneServices();
        // The instance is looked up after MakeSceneServices, because that call may be what created
        // it.
        if (TOBUMenuAd* ads = TOBUMenuAd::instance.get()) ads->GetMenuAdAndExitAdsXmlData(configs->MenuAdUrl);
    };
    hooks.showMenuAd = [] {
        const TOBUConfigs* configs = TOBUConfigs::instance.get();
        // A setting of exactly 1 asks for the ad; another value still reaches ShowMenuAd, but as
        // false.
        if (TOBUMenuAd* ads = TOBUMenuAd::instance.get(); ads && configs)
            ads->ShowMenuAd(configs->showMenuAd == 1);
    };
}

// These hooks call static methods, so they can be used before the template has been built and need
// no lookup of an instance here.
void RegisterTOBUMoreGames(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(Game::Scenes::kMoreGamesTemplate), BuildTOBUMoreGames);
    TOBUConfigs::Hooks& hooks = TOBUConfigs::hooks();
    hooks.enableRandomMGIcon = [] { TOBUMoreGames::SetIconWanted(true); };
    hooks.disableRandomMGIcon = [] { TOBUMoreGames::SetIconWanted(false); };
    hooks.showMoreGames = [] { TOBUMoreGames::ShowMoreGames(); };
}

}  // namespace Lumora::Services
