/*
 * Builds the widget trees of the level scene's popups in code and registers one builder per path.
 * A builder gets its frame and behaviour from MakeFramed, places widgets on the panel, stores
 * references to them in the popup's fields and ties the buttons to the popup's methods. The
 * layouts hold fixed words and positions; level numbers, goals, prices and scores are filled in
 * later by the popup through those fields. Where two widgets share one spot, the popup hides one
 * of them at run time.
 */
#include <string>

#include "core/AnimatedButton.h"
#include "core/PlaySound.h"
#include "game/popups/PlayPopups.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PlayWidgets.h"
#include "game/ui/VideoOffer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

// The layouts of the level scene's popups, in the 1080 x 1920 reference space, centred on screen.
namespace Lumora::Game::Popups {

namespace {

using Engine::GameObject;
using UI::MakeImage;
using UI::MakePlayButton;
using UI::MakeRect;
using UI::MakeValueLabel;
using UI::MakeWordLabel;
using UI::Tinted;
using UI::WithText;
namespace Palette = UI::Palette;
namespace Pills = UI::Pills;

// The listener keeps a Ref and looks the popup up at click time, so a click that finds it gone
// does nothing. P is deduced from both the popup and the method pointer, so both must name the
// same class; a method inherited from a base needs the popup cast to that base.
template <class P>
void OnClick(Core::AnimatedButton& button, P& popup, void (P::*action)()) {
    button.onClick.AddListener([self = Engine::Ref<P>(&popup), action] {
        if (P* p = self.get()) (p->*action)();
    });
}

// A play popup as built: the shared frame, whose root is the panel the widgets go on (centred on it),
// with the popup's behaviour on that root.
template <class P>
struct Framed {
    // Both are references to the engine's objects, so after unpacking a Framed, writing to popup
    // changes the real component and not a copy.
    GameObject& panel;
    P& popup;
    UI::PopupFrame frame;
};

// Every play popup's frame comes from here, so all share one shape. The close button runs `onClose`;
// popups that do not close on their own pass none and show no close button.
template <class P>
Framed<P> MakeFramed(GameObject* parent, const char* name, Engine::Vec2 size, std::string_view titleWordId,
                     void (P::*onClose)()) {
    // The size and title go straight to the shared frame. An empty titleWordId is for popups that
    // write their title at run time through frame.title.
    const UI::PopupFrame frame = UI::MakePopupFrame(name, parent, size, titleWordId);
    P& popup = frame.root->AddComponent<P>();
    // The frame comes with a close button either way, so a popup without onClose hides it instead
    // of leaving it out.
    if (onClose)
        OnClick(*frame.closeButton, popup, onClose);
    else
        frame.closeButton->gameObject().SetActive(false);
    return {*frame.root, popup, frame};
}

// A button's words at a size of their own, where the usual share of its height would not fit them.
Core::AnimatedButton& LabelSized(Core::AnimatedButton& button, float fontSize) {
    // The words are looked up as a child named "Label", which must carry a Text; a button without
    // that child keeps its size. Returning the button lets the call be nested inside OnClick.
    if (GameObject* label = button.gameObject().Child("Label"))
        label->GetComponent<Engine::Text>()->fontSize = fontSize;
    return button;
}

// Puts both portraits on the same spot and hands them back through girl and boy, which are the
// popup's own fields. The popup has to hide one of them when it opens, or they overlap.
void Avatars(GameObject& panel, Engine::Ref<GameObject>& girl, Engine::Ref<GameObject>& boy, Engine::Vec2 at,
             float size = 220) {
    girl = &MakeImage("Girl", &panel, "UI/AvatarGirl", at, {size, size}).gameObject();
    boy = &MakeImage("Boy", &panel, "UI/AvatarBoy", at, {size, size}).gameObject();
}

// The title is empty because SetGoals writes the level number into it. The score goal has two
// layouts, a line below the goal icons and a larger one for levels with no other goal, and
// SetGoals shows at most one of them.
GameObject& BuildLevelGoalsPopup(GameObject* parent) {
    auto [panel, popup, frame] = MakeFramed<LevelGoalsPopup>(parent, "LevelGoalsPopup", {900, 820}, "",
                                                             &LevelGoalsPopup::TapToSkipBtnClicked);
    // The name of the template from which SetGoals makes one display per goal.
    popup.goalTemplate = std::string(UI::kGoalUiElementTemplate);
    popup.levelText = frame.title;
    // The goals stand above the video offer; without it they drop to the middle of the panel.
    Engine::RectTransform& goalsArea = MakeRect("GoalsArea", &panel, {0, 0}, {760, 560});
    // The goal widgets are children of this area, so OnCreated can move them together by shifting
    // one rectangle.
    popup.goalsArea = &goalsArea;
    // Subtracted from the area's y in OnCreated: the area starts at 0 and ends at -130 on levels
    // below the video level.
    popup.goalsDropWithoutVideo = 130;
    GameObject& area = goalsArea.gameObject();
    MakeWordLabel("GoalsTitle", &area, "play.goals", {0, 240}, {760, 80}, 52, Palette::kGold);
    // Left empty here; SetGoals fills it with a centred row of goal displays.
    popup.goalGroup = &MakeRect("GoalGroup", &area, {0, 100}, {760, 170}).gameObject();
    GameObject& scoreGroup = MakeRect("ScoreGoalGroup", &area, {0, -45}, {760, 90}).gameObject();
    MakeWordLabel("ScoreGoalTitle", &scoreGroup, "play.reachScore", {-150, 0}, {420, 80}, 44);
    popup.scoreGoalAmountText =
        &MakeValueLabel("ScoreGoalAmountText", &scoreGroup, {200, 0}, {300, 80}, 52, Palette::kGold);
    popup.scoreGoalGroup = &scoreGroup;
    // Reaches over the space of the goal row, which is empty whenever this item is shown.
    GameObject& onlyItem = MakeRect("ScoreGoalOnlyItem", &area, {0, 70}, {760, 220}).gameObject();
    MakeWordLabel("ScoreGoalOnlyTitle", &onlyItem, "play.reachScore", {0, 50}, {700, 80}, 48);
    popup.scoreGoalOnlyItemText =
        &MakeValueLabel("ScoreGoalOnlyItemText", &onlyItem, {0, -40}, {700, 110}, 90, Palette::kGold);
    popup.scoreGoalOnlyItem = &onlyItem;
    popup.tapToSkipText =
        &MakeWordLabel("TapToSkipText", &panel, "play.tapToSkip", {0, -310}, {760, 70}, 40).gameObject();
    Core::AnimatedButton& video = MakePlayButton("WatchVideoButton", &panel, std::string(Pills::kBlue),
                                                 {0, -195}, {700, 130}, "play.watchVideo");
    // Its words fit on one line in every language.
    LabelSized(video, 42);
    popup.watchVideoToContinueBtn = &video.gameObject();
    // The click only halts the automatic start, so the level does not begin while the player is
    // busy with the video.
    OnClick(video, popup, &LevelGoalsPopup::OnVideoAsked);
    // The offer is attached to the panel because OnOpened looks for it on the popup's own object,
    // which is this panel.
    UI::VideoOffer::Attach(panel, video.gameObject(), UI::RewardedAds::RewardType::extrabooster);
    // The whole screen is the skip button: a tap anywhere starts play.
    auto& skip = panel.AddComponent<Core::AnimatedButton>();
    // Runs the same method as the close button. A tap that reaches both is harmless, since
    // StartPlay acts once.
    OnClick(skip, popup, &LevelGoalsPopup::TapToSkipBtnClicked);
    return panel;
}

// The two switches have no words; their picture tells the state. The close button uses the plain
// Close, and the pause button is put back by the listener that OnOpened adds.
GameObject& BuildInGameSettingsPopup(GameObject* parent) {
    auto [panel, popup, frame] = MakeFramed<InGameSettingsPopup>(parent, "InGameSettingsPopup", {840, 760},
                                                                 "play.paused", &Core::Popup::Close);
    Core::AnimatedButton& sound =
        MakePlayButton("SoundButton", &panel, "UI/SoundOn", {-150, 60}, {200, 200}, "");
    // The button's own Image is kept so that UpdateButtons can swap its sprite. The "on" picture
    // given above holds only until OnOpened reads the stored setting.
    popup.soundButton = sound.gameObject().GetComponent<Engine::Image>();
    OnClick(sound, popup, &InGameSettingsPopup::OnSoundButtonPressed);
    Core::AnimatedButton& music =
        MakePlayButton("MusicButton", &panel, "UI/MusicOn", {150, 60}, {200, 200}, "");
    popup.musicButton = music.gameObject().GetComponent<Engine::Image>();
    OnClick(music, popup, &InGameSettingsPopup::OnMusicButtonPressed);
    // This does not leave the level itself; it replaces this popup with the exit confirmation.
    OnClick(LabelSized(MakePlayButton("ExitButton", &panel, std::string(Pills::kRed), {0, -220}, {560, 130},
                                      "play.exitLevel"),
                       48),
            popup, &InGameSettingsPopup::OnExitButtonPressed);
    return panel;
}

// The close button and the resume button both just close the popup; only the exit button costs a
// life.
GameObject& BuildExitGamePopup(GameObject* parent) {
    auto [panel, popup, frame] = MakeFramed<ExitGamePopup>(
        parent, "ExitGamePopup", {920, 760}, "play.exitTitle", &ExitGamePopup::OnCloseButtonPressed);
    // The message is wider than one line of its 720 unit box allows in some wordings, so it has to
    // wrap.
    MakeWordLabel("Message", &panel, "play.exitMessage", {0, 120}, {720, 200}, 46).wrap = true;
    MakeImage("Heart", &panel, "UI/Heart", {0, -50}, {130, 130});
    // Centres at -195 and 195 with a width of 370 put the buttons at -380 to -10 and 10 to 380, a
    // gap of 20 between them. Wider buttons need their centres moved apart.
    OnClick(LabelSized(MakePlayButton("ResumeButton", &panel, std::string(Pills::kGreen), {-195, -240},
                                      {370, 130}, "play.resume"),
                       44),
            popup, &ExitGamePopup::OnResumeButtonPressed);
    OnClick(
        MakePlayButton("ExitButton", &panel, std::string(Pills::kRed), {195, -240}, {370, 130}, "play.exit"),
        popup, &ExitGamePopup::OnExitButtonPressed);
    return panel;
}

// A notice without buttons: it closes itself on a timer set in OnOpened. Only the panel is needed
// here, and the reference stays valid after the temporary Framed is gone because it points to the
// engine's object.
GameObject& BuildSpecialCandiesAwardPopup(GameObject* parent) {
    GameObject& panel = MakeFramed<SpecialCandiesAwardPopup>(parent, "SpecialCandiesAwardPopup", {820, 420},
                                                             "play.bonusTime", nullptr)
                            .panel;
    MakeWordLabel("Message", &panel, "play.bonusMessage", {0, -35}, {720, 140}, 46);
    return panel;
}

GameObject& BuildNoMovesOrTimePopup(GameObject* parent) {
    // No close button, because the player has to choose between paying, watching a video and
    // giving up. The title is empty until SetGameScene knows whether moves or time ran out.
    auto [panel, popup, frame] =
        MakeFramed<NoMovesOrTimePopup>(parent, "NoMovesOrTimePopup", {900, 1280}, "", nullptr);
    popup.title1Text = frame.title;
    popup.title2Text = &MakeValueLabel("Title2Text", &panel, {0, 300}, {780, 150}, 46);
    Avatars(panel, popup.girl, popup.boy, {0, 110});
    // The moves and time groups share one spot; SetGameScene hides the one that does not fit the
    // level's limit.
    GameObject& moves = MakeRect("MovesGroup", &panel, {0, -50}, {400, 120}).gameObject();
    popup.numExtraMovesText =
        &MakeValueLabel("NumExtraMovesText", &moves, {0, 0}, {400, 120}, 90, Palette::kGold);
    popup.movesGroup = &moves;
    GameObject& time = MakeRect("TimeGroup", &panel, {0, -50}, {400, 120}).gameObject();
    MakeImage("Clock", &time, "UI/Clock", {0, 0}, {110, 110});
    popup.timeGroup = &time;
    Core::AnimatedButton& play = MakePlayButton("PlayButton", &panel, std::string(Pills::kGreen), {0, -280},
                                                {520, 150}, "play.continue");
    // The price stands above the button that pays it.
    GameObject& price = MakeRect("Price", &panel, {0, -160}, {300, 90}).gameObject();
    // Below the paid way on, the same moves or time for a video; giving up comes last.
    Core::AnimatedButton& video = MakePlayButton("WatchVideoButton", &panel, std::string(Pills::kBlue),
                                                 {0, -415}, {500, 100}, "videos.forFree");
    popup.watchVideoBtn = &video.gameObject();
    UI::VideoOffer::Attach(panel, video.gameObject(), UI::RewardedAds::RewardType::extramovesortime);
    MakeImage("Coin", &price, "UI/Coin", {-60, 0}, {80, 80});
    // Filled by SetGameScene from the board's configuration, by the same choice that Price makes
    // when the button is pressed.
    popup.costText = &MakeValueLabel("CostText", &price, {50, 0}, {140, 90}, 60, Palette::kGold);
    OnClick(play, popup, &NoMovesOrTimePopup::OnPlayButtonPressed);
    OnClick(
        MakePlayButton("ExitButton", &panel, std::string(Pills::kGrey), {0, -540}, {400, 100}, "play.giveUp"),
        popup, &NoMovesOrTimePopup::OnExitButtonPressed);
    // A fountain of coins out of the play button, falling away.
    GameObject& burst = MakeRect("CoinParticles", &panel, {0, -280}, {10, 10}).gameObject();
    auto& coins = burst.AddComponent<Engine::ParticleSystem>();
    // The burst must wait for PlayCoinBurst, which starts it once the coins are paid.
    coins.playOnAwake = false;
    coins.worldSpace = false;
    coins.sprite = "UI/Coin";
    coins.duration = 0.15f;
    coins.bursts = {{0, 18}};
    coins.direction = 90;
    coins.spread = 120;
    // With a pull of 2600, a coin sent straight up at 1300 stops after 0.5 s, 325 units higher,
    // and is back level with the button after 1 s. Changing speed, gravity or lifetime alone
    // alters how much of the fall is seen.
    coins.startSpeedMin = 700;
    coins.startSpeedMax = 1300;
    coins.startSizeMin = 60;
    coins.startSizeMax = 90;
    coins.startSpinMin = -360;
    coins.startSpinMax = 360;
    coins.startLifetimeMin = 0.8f;
    // Together with the duration of 0.15 s this sets when the last coin is gone, about 1.35 s
    // after the start. kCoinBurstSeconds has to be at least that long, or the burst is cut off.
    coins.startLifetimeMax = 1.2f;
    coins.gravity = 2600;
    coins.endColor = {1, 1, 1, 0};
    coins.endSizeMultiplier = 0.7f;
    popup.coinParticles = &coins;
    // The balance in the corner is written when the popup opens.
    GameObject& wallet = MakeRect("Wallet", &panel, {300, 440}, {240, 80}).gameObject();
    MakeImage("Coin", &wallet, "UI/Coin", {-90, 0}, {70, 70});
    popup.numCoinsText = &MakeValueLabel("NumCoinsText", &wallet, {30, 0}, {170, 80}, 44);
    return panel;
}

// The parts of the win and lose popups both have.
void BuildEndGameParts(GameObject& panel, EndGamePopup& popup, std::string_view scoreOnlyWord) {
    // SetGoals needs this name to rebuild the goal displays on the end popup.
    popup.goalTemplate = std::string(UI::kGoalUiElementTemplate);
    popup.levelText = &MakeValueLabel("LevelText", &panel, {0, 370}, {700, 80}, 50);
    Avatars(panel, popup.girl, popup.boy, {-330, 400}, 150);
    MakeWordLabel("ScoreTitle", &panel, "play.score", {0, 45}, {600, 70}, 44);
    popup.scoreText = &MakeValueLabel("ScoreText", &panel, {0, -25}, {700, 100}, 80, Palette::kGold);
    popup.goalGroup = &MakeRect("GoalGroup", &panel, {0, -165}, {760, 160}).gameObject();
    // Shares its spot with the goal row. SetGoals shows these words only when there are no goal
    // displays to copy, and the caller passes the wording for a win or a loss.
    popup.scoreOnlyReachedText =
        &MakeWordLabel("ScoreOnlyReachedText", &panel, scoreOnlyWord, {0, -165}, {760, 90}, 44).gameObject();
    // Takes the left half of the bottom row; the win and lose builders each put their own button
    // at x 190 on the right.
    OnClick(MakePlayButton("ReplayButton", &panel, std::string(Pills::kBlue), {-190, -460}, {340, 130},
                           "play.replay"),
            popup, &EndGamePopup::OnReplayButtonPressed);
}

GameObject& BuildWinPopup(GameObject* parent) {
    // No close button: the player moves on through replay or continue, and each of these decides
    // which scene follows.
    auto [panel, popup, frame] =
        MakeFramed<WinPopup>(parent, "WinPopup", {900, 1180}, "play.levelComplete", nullptr);
    // PlayFluteMusic fetches this source from the popup's own object, so without it the flute
    // stays silent.
    panel.AddComponent<Engine::AudioSource>();
    BuildEndGameParts(panel, popup, "play.scoreReached");
    // The stars are built lit, the middle one larger and higher. SetStars swaps the sprite of
    // those not earned.
    popup.star1 = &MakeImage("Star1", &panel, "UI/Star", {-230, 190}, {180, 180});
    popup.star2 = &MakeImage("Star2", &panel, "UI/Star", {0, 230}, {220, 220});
    popup.star3 = &MakeImage("Star3", &panel, "UI/Star", {230, 190}, {180, 180});
    GameObject& coins = MakeRect("Coins", &panel, {-215, -305}, {400, 90}).gameObject();
    MakeImage("Coin", &coins, "UI/Coin", {-80, 0}, {80, 80});
    // Shows "0" until GiveCoins writes the real amount.
    popup.levelCoinsText =
        &WithText(MakeValueLabel("LevelCoinsText", &coins, {60, 0}, {200, 90}, 60, Palette::kGold), "0");
    OnClick(MakePlayButton("ContinueButton", &panel, std::string(Pills::kGreen), {190, -460}, {340, 130},
                           "play.continue"),
            popup, &WinPopup::EnableStoryNow);
    // Beside the coins: double them for a video, or, once doubled or with no video, share the game.
    Core::AnimatedButton& video = MakePlayButton("WatchVideoButton", &panel, std::string(Pills::kBlue),
                                                 {185, -305}, {430, 110}, "videos.doubleCoins");
    // Its words fit on one line in every language.
    LabelSized(video, 38);
    popup.watchVideoBtn = &video.gameObject();
    UI::VideoOffer::Attach(panel, video.gameObject(), UI::RewardedAds::RewardType::lcdoublescore);
    // Lies exactly over the video button. The offer's onShown handler in WinPopup keeps one of the
    // two hidden.
    Core::AnimatedButton& share = MakePlayButton("ShareButton", &panel, std::string(Pills::kBlue),
                                                 {185, -305}, {430, 110}, "videos.share");
    popup.shareBtn = &share.gameObject();
    OnClick(share, popup, &WinPopup::OnShareButtonPressed);
    return panel;
}

GameObject& BuildLosePopup(GameObject* parent) {
    // Like the win popup it has no close button; replay and exit are the ways out.
    auto [panel, popup, frame] =
        MakeFramed<LosePopup>(parent, "LosePopup", {900, 1180}, "play.levelFailed", nullptr);
    BuildEndGameParts(panel, popup, "play.scoreNotReached");
    // The ordinary heart picture, tinted to a dull blue-grey.
    Tinted(MakeImage("BrokenHeart", &panel, "UI/Heart", {0, 210}, {200, 200}), {0.6f, 0.6f, 0.7f, 1});
    // The cast makes both arguments name EndGamePopup; with a LosePopup here the template could
    // not settle on one P.
    OnClick(
        MakePlayButton("ExitButton", &panel, std::string(Pills::kRed), {190, -460}, {340, 130}, "play.exit"),
        static_cast<EndGamePopup&>(popup), &EndGamePopup::OnExitButtonPressed);
    // The rain plays while the popup shows and stops when it goes.
    auto& rain = panel.AddComponent<Core::PlaySound>();
    panel.AddComponent<Engine::AudioSource>();
    // Captured as a Ref so that the listener checks the component before using it. The clip name
    // "Rain" must match the one LosePopup::OnDestroy stops, or the loop plays on.
    Engine::Ref<Core::PlaySound> rainRef(&rain);
    popup.onOpen.AddListener([rainRef] {
        if (Core::PlaySound* sound = rainRef.get()) sound->PlayLooped("Rain");
    });
    return panel;
}

}  // namespace

// Only hands the builders over; none of them is run here. Call it before a popup is opened by its
// path.
void RegisterPlayPopups(Engine::Engine& engine) {
    // The goal rows are made from this template, so it has to be registered before SetGoals runs.
    UI::RegisterGoalUiElement(engine);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kLevelGoals), BuildLevelGoalsPopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kInGameSettings), BuildInGameSettingsPopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kExitGame), BuildExitGamePopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kSpecialCandiesAward), BuildSpecialCandiesAwardPopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kNoMovesOrTime), BuildNoMovesOrTimePopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kWin), BuildWinPopup);
    engine.RegisterTemplate(std::string(PlayPopupPaths::kLose), BuildLosePopup);
}

}  // namespace Lumora::Game::Popups
