#include <string>

#include "core/AnimatedButton.h"
#include "core/PlaySound.h"
#include "game/popups/PlayPopups.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

// The layouts of the level scene's popups, in the 1080 x 1920 reference space, centred on screen.
namespace Lumora::Game::Popups {

namespace {

using Engine::GameObject;
using UI::MakeGroup;
using UI::MakeIconButton;
using UI::MakeImage;
using UI::MakePill;
using UI::MakeText;
using UI::MakeWord;
namespace Palette = UI::Palette;
namespace Pills = UI::Pills;

template <class P>
void OnClick(Core::AnimatedButton& button, P& popup, void (P::*action)()) {
    button.onClick.AddListener([self = Engine::Ref<P>(&popup), action] {
        if (P* p = self.get()) (p->*action)();
    });
}

// The title ribbon at the panel's top.
void Title(GameObject& panel, const char* name, std::string_view wordId, float top) {
    MakeWord(&panel, name, {0, top}, {760, 110}, 74, wordId, Palette::kGold);
}

void Avatars(GameObject& panel, Engine::Ref<GameObject>& girl, Engine::Ref<GameObject>& boy,
             Engine::Vec2 at) {
    girl = &MakeImage(&panel, "Girl", at, {220, 220}, "UI/AvatarGirl").gameObject();
    boy = &MakeImage(&panel, "Boy", at, {220, 220}, "UI/AvatarBoy").gameObject();
}

GameObject& BuildLevelGoalsPopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "LevelGoalsPopup", {900, 900});
    auto& popup = root.AddComponent<LevelGoalsPopup>();
    popup.goalTemplate = std::string(UI::kGoalUiElementTemplate);
    popup.levelText = &MakeText(&panel, "LevelText", {0, 340}, {760, 110}, 74, "", Palette::kGold);
    MakeWord(&panel, "GoalsTitle", {0, 220}, {760, 80}, 52, "play.goals");
    popup.goalGroup = &MakeGroup(&panel, "GoalGroup", {0, 60}, {760, 170});
    GameObject& scoreGroup = MakeGroup(&panel, "ScoreGoalGroup", {0, -110}, {760, 90});
    MakeWord(&scoreGroup, "ScoreGoalTitle", {-150, 0}, {420, 80}, 44, "play.reachScore");
    popup.scoreGoalAmountText =
        &MakeText(&scoreGroup, "ScoreGoalAmountText", {200, 0}, {300, 80}, 52, "", Palette::kGold);
    popup.scoreGoalGroup = &scoreGroup;
    GameObject& onlyItem = MakeGroup(&panel, "ScoreGoalOnlyItem", {0, 40}, {760, 220});
    MakeWord(&onlyItem, "ScoreGoalOnlyTitle", {0, 50}, {700, 80}, 48, "play.reachScore");
    popup.scoreGoalOnlyItemText =
        &MakeText(&onlyItem, "ScoreGoalOnlyItemText", {0, -40}, {700, 110}, 90, "", Palette::kGold);
    popup.scoreGoalOnlyItem = &onlyItem;
    popup.tapToSkipText =
        &MakeWord(&panel, "TapToSkipText", {0, -330}, {760, 70}, 40, "play.tapToSkip").gameObject();
    popup.watchVideoToContinueBtn =
        &MakePill(&panel, "WatchVideoButton", {0, -240}, {460, 120}, Pills::kBlue, "play.watchVideo")
             .gameObject();
    // The whole screen is the skip button: a tap anywhere starts play.
    auto& skip = root.AddComponent<Core::AnimatedButton>();
    OnClick(skip, popup, &LevelGoalsPopup::TapToSkipBtnClicked);
    return root;
}

GameObject& BuildInGameSettingsPopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "InGameSettingsPopup", {800, 760});
    auto& popup = root.AddComponent<InGameSettingsPopup>();
    Title(panel, "Title", "play.paused", 280);
    Core::AnimatedButton& sound = MakeIconButton(&panel, "SoundButton", {-150, 60}, {200, 200}, "UI/SoundOn");
    popup.soundButton = sound.gameObject().GetComponent<Engine::Image>();
    OnClick(sound, popup, &InGameSettingsPopup::OnSoundButtonPressed);
    Core::AnimatedButton& music = MakeIconButton(&panel, "MusicButton", {150, 60}, {200, 200}, "UI/MusicOn");
    popup.musicButton = music.gameObject().GetComponent<Engine::Image>();
    OnClick(music, popup, &InGameSettingsPopup::OnMusicButtonPressed);
    OnClick(MakePill(&panel, "ExitButton", {0, -220}, {460, 130}, Pills::kRed, "play.exitLevel"), popup,
            &InGameSettingsPopup::OnExitButtonPressed);
    return root;
}

GameObject& BuildExitGamePopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "ExitGamePopup", {860, 760});
    auto& popup = root.AddComponent<ExitGamePopup>();
    Title(panel, "Title", "play.exitTitle", 280);
    MakeWord(&panel, "Message", {0, 90}, {720, 200}, 46, "play.exitMessage").wrap = true;
    MakeImage(&panel, "Heart", {0, -60}, {120, 120}, "UI/Heart");
    OnClick(MakePill(&panel, "ResumeButton", {-190, -240}, {340, 130}, Pills::kGreen, "play.resume"), popup,
            &ExitGamePopup::OnResumeButtonPressed);
    OnClick(MakePill(&panel, "ExitButton", {190, -240}, {340, 130}, Pills::kRed, "play.exit"), popup,
            &ExitGamePopup::OnExitButtonPressed);
    OnClick(MakeIconButton(&panel, "CloseButton", {380, 330}, {110, 110}, "UI/Close"), popup,
            &ExitGamePopup::OnCloseButtonPressed);
    return root;
}

GameObject& BuildSpecialCandiesAwardPopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "SpecialCandiesAwardPopup", {820, 360});
    root.AddComponent<SpecialCandiesAwardPopup>();
    Title(panel, "Title", "play.bonusTime", 60);
    MakeWord(&panel, "Message", {0, -70}, {720, 90}, 44, "play.bonusMessage");
    return root;
}

GameObject& BuildNoMovesOrTimePopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "NoMovesOrTimePopup", {900, 1100});
    auto& popup = root.AddComponent<NoMovesOrTimePopup>();
    popup.title1Text = &MakeText(&panel, "Title1Text", {0, 440}, {800, 110}, 74, "", Palette::kGold);
    popup.title2Text = &MakeText(&panel, "Title2Text", {0, 300}, {780, 150}, 46, "");
    Avatars(panel, popup.girl, popup.boy, {0, 90});
    GameObject& moves = MakeGroup(&panel, "MovesGroup", {0, -90}, {400, 120});
    popup.numExtraMovesText =
        &MakeText(&moves, "NumExtraMovesText", {0, 0}, {400, 120}, 90, "", Palette::kGold);
    popup.movesGroup = &moves;
    GameObject& time = MakeGroup(&panel, "TimeGroup", {0, -90}, {400, 120});
    MakeImage(&time, "Clock", {0, 0}, {110, 110}, "UI/Clock");
    popup.timeGroup = &time;
    Core::AnimatedButton& play =
        MakePill(&panel, "PlayButton", {0, -260}, {520, 150}, Pills::kGreen, "play.continue");
    MakeImage(&play.gameObject(), "Coin", {-200, 0}, {80, 80}, "UI/Coin");
    popup.costText = &MakeText(&play.gameObject(), "CostText", {170, 4}, {160, 90}, 56, "");
    OnClick(play, popup, &NoMovesOrTimePopup::OnPlayButtonPressed);
    OnClick(MakePill(&panel, "ExitButton", {0, -430}, {400, 120}, Pills::kGrey, "play.giveUp"), popup,
            &NoMovesOrTimePopup::OnExitButtonPressed);
    GameObject& wallet = MakeGroup(&panel, "Wallet", {300, 440}, {240, 80});
    MakeImage(&wallet, "Coin", {-90, 0}, {70, 70}, "UI/Coin");
    popup.numCoinsText = &MakeText(&wallet, "NumCoinsText", {30, 0}, {170, 80}, 44, "");
    // The wallet sits above the title's corner; the title is centred on the rest.
    popup.title1Text->gameObject().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-90, 440});
    return root;
}

// The parts of the win and lose popups both have.
template <class P>
P& BuildEndGamePopup(GameObject& root, GameObject& panel, std::string_view titleWord) {
    auto& popup = root.AddComponent<P>();
    popup.goalTemplate = std::string(UI::kGoalUiElementTemplate);
    Title(panel, "Title", titleWord, 470);
    popup.levelText = &MakeText(&panel, "LevelText", {0, 370}, {700, 80}, 50, "");
    Avatars(panel, popup.girl, popup.boy, {-300, 330});
    MakeWord(&panel, "ScoreTitle", {0, 20}, {600, 70}, 44, "play.score");
    popup.scoreText = &MakeText(&panel, "ScoreText", {0, -50}, {700, 100}, 80, "", Palette::kGold);
    popup.goalGroup = &MakeGroup(&panel, "GoalGroup", {0, -190}, {760, 160});
    popup.scoreOnlyReachedText =
        &MakeWord(&panel, "ScoreOnlyReachedText", {0, -190}, {760, 90}, 44, "play.scoreReached").gameObject();
    OnClick(MakePill(&panel, "ReplayButton", {-190, -420}, {340, 130}, Pills::kBlue, "play.replay"),
            static_cast<EndGamePopup&>(popup), &EndGamePopup::OnReplayButtonPressed);
    return popup;
}

GameObject& BuildWinPopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "WinPopup", {900, 1180});
    root.AddComponent<Engine::AudioSource>();
    auto& popup = BuildEndGamePopup<WinPopup>(root, panel, "play.levelComplete");
    popup.star1 = &MakeImage(&panel, "Star1", {-230, 190}, {180, 180}, "UI/Star");
    popup.star2 = &MakeImage(&panel, "Star2", {0, 230}, {220, 220}, "UI/Star");
    popup.star3 = &MakeImage(&panel, "Star3", {230, 190}, {180, 180}, "UI/Star");
    GameObject& coins = MakeGroup(&panel, "Coins", {0, -300}, {400, 90});
    MakeImage(&coins, "Coin", {-80, 0}, {80, 80}, "UI/Coin");
    popup.levelCoinsText = &MakeText(&coins, "LevelCoinsText", {60, 0}, {200, 90}, 60, "0", Palette::kGold);
    OnClick(MakePill(&panel, "ContinueButton", {190, -420}, {340, 130}, Pills::kGreen, "play.continue"),
            popup, &WinPopup::EnableStoryNow);
    return root;
}

GameObject& BuildLosePopup(GameObject* parent) {
    auto [root, panel] = UI::MakePopupPanel(parent, "LosePopup", {900, 1180});
    auto& popup = BuildEndGamePopup<LosePopup>(root, panel, "play.levelFailed");
    MakeImage(&panel, "BrokenHeart", {0, 210}, {200, 200}, "UI/Heart", {0.6f, 0.6f, 0.7f, 1});
    OnClick(MakePill(&panel, "ExitButton", {190, -420}, {340, 130}, Pills::kRed, "play.exit"),
            static_cast<EndGamePopup&>(popup), &EndGamePopup::OnExitButtonPressed);
    // The rain plays while the popup shows and stops when it goes.
    auto& rain = root.AddComponent<Core::PlaySound>();
    root.AddComponent<Engine::AudioSource>();
    Engine::Ref<Core::PlaySound> rainRef(&rain);
    popup.onOpen.AddListener([rainRef] {
        if (Core::PlaySound* sound = rainRef.get()) sound->PlayLooped("Rain");
    });
    return root;
}

}  // namespace

void RegisterPlayPopups(Engine::Engine& engine) {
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
