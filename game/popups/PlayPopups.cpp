/*
 * Runs the level scene's popups: goals, pause, exit, out of moves, win and lose. The scene hands
 * data in through setters such as SetGoals, SetScore and GiveCoins, and OnOpened sets up what
 * depends on stored settings. The player's choice goes back to the GameScene, which starts,
 * continues, restarts or leaves the level. Widgets and managers are looked up at each use and
 * skipped when absent. Methods that spend, take a life or change scene check isClosing first, so a
 * second tap during closing has no effect.
 */
#include "game/popups/PlayPopups.h"

#include <algorithm>

#include "core/BackgroundMusic.h"
#include "core/SoundLibrary.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/ToastMessage.h"
#include "game/common/CoinsSystem.h"
#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/GameScene.h"
#include "game/ui/GameUi.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PlayWidgets.h"
#include "game/ui/VideoOffer.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

namespace {

// Silent when there is no SoundManager.
void PlaySound(std::string_view clip) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(clip);
}

// Accepts an empty reference, so callers need not check whether the layout has the object.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* shown = object.get()) shown->SetActive(active);
}

void Show(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (Engine::Text* shown = label.get()) shown->text = std::move(text);
}

// "{0}" in a word of the table, replaced.
std::string Format(std::string_view wordId, const std::string& value) {
    return UI::FormatWord(wordId, value);
}

// May be null, and so may the systems it holds; callers check both.
Common::VediveVuravManager* Manager() {
    return Common::VediveVuravManager::instance;
}

// Builds goal displays for `goals` under `row`, side by side, and returns how many it made.
template <class Each>
int LayOutRow(Engine::GameObject& row, const std::string& goalTemplate, int count, float spacing, Each each) {
    // Centres the row on 0. With a spacing of 150, three displays stand at -150, 0 and 150, two at
    // -75 and 75, and a single one at 0.
    float x = -spacing * static_cast<float>(count - 1) / 2;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* display = Engine::Instantiate(goalTemplate, &row);
        auto* element = display ? display->GetComponent<UI::GoalUiElement>() : nullptr;
        // A display without a GoalUiElement is passed over without moving x, while i still counts
        // up, so `each` gets the right index for the displays that follow.
        if (!element) continue;
        if (auto* rect = display->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({x, 0});
        each(i, *element);
        x += spacing;
        ++made;
    }
    return made;
}

}  // namespace

// Null when the popup has no parent scene or was opened by another kind of scene, so callers must
// check the result.
Scenes::GameScene* OpeningGameScene(const Core::Popup& popup) {
    return dynamic_cast<Scenes::GameScene*>(popup.parentScene.get());
}

// ----- goals -----

void LevelGoalsPopup::OnCreated() {
    instance = this;
    // Below this level there is no video button, so the hint under it is hidden and the goals move
    // down. Tapping to skip works all the same.
    const bool late = Scenes::GameScene::LevelNum() >= kVideoFromLevel;
    SetActive(tapToSkipText, late);
    if (Engine::RectTransform* area = goalsArea.get(); area && !late)
        area->SetAnchoredPosition(area->anchoredPosition() - Engine::Vec2{0, goalsDropWithoutVideo});
    // However the popup goes (its time, a tap, the pause button or the back key), play starts.
    onClose.AddListener([this] { StartPlay(); });
}

// Splits the goals into a score goal, shown as text, and the others, shown as a row of icons. If
// there are several score goals the first one counts. The pointers in shown are borrowed; `goals`
// keeps ownership.
void LevelGoalsPopup::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals) {
    std::vector<const Common::Goal*> shown;
    const Common::ReachScoreGoal* scoreGoal = nullptr;
    for (const auto& goal : goals) {
        // A null entry is handled too: the cast gives null, and the test below then drops it.
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            if (!scoreGoal) scoreGoal = score;
        } else if (goal) {
            shown.push_back(goal.get());
        }
    }
    if (Engine::GameObject* row = goalGroup.get()) {
        LayOutRow(*row, goalTemplate, static_cast<int>(shown.size()), 150,
                  [&](int i, UI::GoalUiElement& element) {
                      element.Fill(*shown[static_cast<std::size_t>(i)]);
                      if (Engine::Image* image = element.image.get()) {
                          // Icons 100 wide at a spacing of 150 leave 50 between neighbours.
                          if (auto* rect = image->gameObject().GetComponent<Engine::RectTransform>())
                              rect->sizeDelta = {100, 100};
                      }
                  });
    }
    // A score goal beside others uses the small line, a score goal alone uses the large item, and
    // without a score goal both are hidden.
    SetActive(scoreGoalGroup, scoreGoal && !shown.empty());
    SetActive(scoreGoalOnlyItem, scoreGoal && shown.empty());
    if (scoreGoal)
        Show(shown.empty() ? scoreGoalOnlyItemText : scoreGoalAmountText,
             Core::StringUtils::FormatGrouped(scoreGoal->score));
    Show(levelText, Format("play.levelNumber", std::to_string(Scenes::GameScene::LevelNum())));
}

void LevelGoalsPopup::OnOpened() {
    // The handle is kept so that OnVideoAsked can stop the countdown.
    autoStart_ = StartRoutine(StartAfterDelay());
    // A booster for a video from the level on which videos begin, until play starts.
    if (auto* offer = gameObject().GetComponent<UI::VideoOffer>())
        offer->offered = [self = Engine::Ref<LevelGoalsPopup>(this)] {
            // Evaluated anew whenever the offer asks, so setting started_ is enough to withdraw
            // it.
            const LevelGoalsPopup* popup = self.get();
            return popup && !popup->started_ && Scenes::GameScene::LevelNum() >= kVideoFromLevel;
        };
}

void LevelGoalsPopup::OnVideoAsked() {
    // Without this the countdown would start the level behind the video. From here on, play begins
    // through the reward, a tap or closing the popup.
    StopRoutine(autoStart_);
}

Engine::Routine LevelGoalsPopup::StartAfterDelay() {
    // A tap does not cancel this wait; if it still runs out afterwards, StartPlay returns at once.
    co_await Engine::Wait(kAutoStartSeconds);
    StartPlay();
}

void LevelGoalsPopup::TapToSkipBtnClicked() {
    StartPlay();
}

void LevelGoalsPopup::WatchVideoToGetaBooster() {
    // The booster comes first, so that its routine is under way before the level is started.
    GiftABooster();
    TapToSkipBtnClicked();
}

void LevelGoalsPopup::GiftABooster() {
    // Run on the board and not on this popup, which closes right afterwards and should not carry a
    // routine that has to go on.
    if (Common::GameBoard* board = Common::GameBoard::instance.get())
        board->StartRoutine(board->GiftABoosterAtStartingOfTheLevel());
}

void LevelGoalsPopup::StartPlay() {
    // Every way out leads here, and Close itself calls back through the onClose listener. Setting
    // the flag before Close stops that inner call, so StartGame runs once.
    if (started_) return;
    started_ = true;
    // Fetched before Close, so that starting the level does not depend on the popup's state
    // afterwards.
    Scenes::GameScene* scene = OpeningGameScene(*this);
    Close();
    if (scene) scene->StartGame();
}

// ----- settings during play -----

void InGameSettingsPopup::OnOpened() {
    // The layout starts with both pictures "on", so the stored settings have to be applied first.
    UpdateButtons();
    // The pause button is drawn above this popup, so the same button closes it again.
    if (Engine::GameObject* pause = Engine::Find(Scenes::GameScene::kPauseButton)) {
        if (Engine::GameObject* canvas = Engine::Find("Canvas")) {
            // The button must leave its usual parent and become the canvas's last child to be
            // drawn over the popup. The listener below puts it back however the popup is closed.
            pause->SetParent(canvas, false);
            pause->SetAsLastSibling();
        }
    }
    onClose.AddListener([] { Scenes::GameScene::ReturnPauseButton(); });
}

// Reads the stored settings instead of keeping a state of its own: 1 shows the "on" picture, any
// other value the "off" one.
void InGameSettingsPopup::UpdateButtons() {
    if (Engine::Image* sound = soundButton.get())
        sound->sprite = Common::SoundKeys::SoundEnabled.Get() == 1 ? "UI/SoundOn" : "UI/SoundOff";
    if (Engine::Image* music = musicButton.get())
        music->sprite = Common::SoundKeys::MusicEnabled.Get() == 1 ? "UI/MusicOn" : "UI/MusicOff";
}

void InGameSettingsPopup::OnSoundButtonPressed() {
    // The manager changes the setting and the icon is then read back from it. Without a manager
    // nothing changes, and the icon stays correct.
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->ToggleSound();
    UpdateButtons();
}

void InGameSettingsPopup::OnMusicButtonPressed() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->ToggleMusic();
    UpdateButtons();
}

void InGameSettingsPopup::OnExitButtonPressed() {
    if (isClosing()) return;
    // The scene is copied out first, because the next popup is opened on it after this one has
    // begun to close.
    Engine::Ref<Core::BaseScene> scene = parentScene;
    Close();
    if (Core::BaseScene* owner = scene.get())
        owner->OpenPopup<ExitGamePopup>(std::string(PlayPopupPaths::kExitGame));
}

// ----- exit confirmation -----

void ExitGamePopup::OnCloseButtonPressed() {
    Close();
}

void ExitGamePopup::OnResumeButtonPressed() {
    // Same effect as the close button: no life is taken.
    Close();
}

void ExitGamePopup::OnExitButtonPressed() {
    // Keeps a second tap from taking a second life.
    if (isClosing()) return;
    // Leaving a level in play costs the life its loss would.
    if (Scenes::GameScene* scene = OpeningGameScene(*this)) {
        // The scene takes the life when there is one; the lives system is used directly only if
        // this popup was opened elsewhere. One branch runs, so a single life goes.
        scene->TakeLife();
    } else if (Common::VediveVuravManager* manager = Manager(); manager && manager->livesSystem) {
        manager->livesSystem->RemoveLife();
    }
    Close();
    Scenes::GameScene::LeaveLevel();
}

// ----- award notice -----

void SpecialCandiesAwardPopup::OnOpened() {
    // The level's music ends here, and the popup then closes itself after kOpenSeconds.
    if (Core::BackgroundMusic* music = Core::BackgroundMusic::instance.get()) music->StopAllBGM();
    Invoke(
        "Close", [this] { Close(); }, kOpenSeconds);
}

// ----- out of moves or time -----

void NoMovesOrTimePopup::OnCreated() {
    instance = this;
}

void NoMovesOrTimePopup::OnOpened() {
    if (auto* offer = gameObject().GetComponent<UI::VideoOffer>())
        offer->offered = [self = Engine::Ref<NoMovesOrTimePopup>(this)] {
            const NoMovesOrTimePopup* popup = self.get();
            // The offer ends as soon as the player has chosen another way out.
            return popup && !popup->isClosing();
        };
    Show(numCoinsText, Core::StringUtils::FormatGrouped(Common::LivesKeys::NumCoins.Get()));
    // Here 0 shows the girl and any other value the boy. Exactly one of the overlapping portraits
    // stays visible.
    const bool boyShown = Common::ProfileKeys::AvatarSelected.Get() != 0;
    SetActive(girl, !boyShown);
    SetActive(boy, boyShown);
}

// Has to be called before the buttons can work, as they do nothing without gameScene. It also
// picks texts and price by the level's limit; with numExtraMoves at 5, for example, the label
// reads "+5".
void NoMovesOrTimePopup::SetGameScene(Scenes::GameScene& scene) {
    gameScene = &scene;
    const Common::GameBoard* board = scene.gameBoard.get();
    if (!board) return;
    const Common::GameConfiguration& config = board->gameConfig;
    if (board->level.limitType == Common::LimitType::Time) {
        SetActive(movesGroup, false);
        Show(title1Text, UI::Word("play.outOfTime"));
        Show(title2Text, Format("play.addExtraSeconds", std::to_string(config.numExtraTime)));
        Show(costText, Core::StringUtils::FormatGrouped(config.extraTimeCost));
        Show(numExtraMovesText, "+" + std::to_string(config.numExtraTime));
    } else {
        SetActive(timeGroup, false);
        Show(title1Text, UI::Word("play.outOfMoves"));
        Show(title2Text, Format("play.addExtraMoves", std::to_string(config.numExtraMoves)));
        Show(costText, Core::StringUtils::FormatGrouped(config.extraMovesCost));
        Show(numExtraMovesText, "+" + std::to_string(config.numExtraMoves));
    }
}

// Makes the same choice between time and moves as SetGameScene, so the amount charged is the
// amount shown. Keep the two in step.
int NoMovesOrTimePopup::Price() const {
    const Scenes::GameScene* scene = gameScene.get();
    const Common::GameBoard* board = scene ? scene->gameBoard.get() : nullptr;
    if (!board) return 0;
    return board->level.limitType == Common::LimitType::Time ? board->gameConfig.extraTimeCost
                                                             : board->gameConfig.extraMovesCost;
}

void NoMovesOrTimePopup::OnPlayButtonPressed() {
    Scenes::GameScene* scene = gameScene.get();
    if (!scene || isClosing()) return;
    const int price = Price();
    Common::VediveVuravManager* manager = Manager();
    Common::CoinsSystem* wallet = manager ? manager->coinsSystem : nullptr;
    // With too few coins there is only a click, and the popup stays open for the video or giving
    // up. A balance equal to the price is enough: at a price of 900, 900 coins pass and 899 do
    // not.
    if (!wallet || Common::LivesKeys::NumCoins.Get() < price) {
        PlaySound("Button");
        return;
    }
    wallet->SpendCoins(price);
    // Must come before Close, because it moves the particles out of the popup.
    PlayCoinBurst(*scene);
    PlaySound("CoinsPopButton");
    Close();
    // Play goes on only after the coins are spent and the popup has begun to close.
    scene->Continue();
}

void NoMovesOrTimePopup::PlayCoinBurst(Scenes::GameScene& scene) {
    Engine::ParticleSystem* particles = coinParticles.get();
    Engine::GameObject* canvas = scene.canvas.get();
    if (!particles || !canvas) return;
    Engine::GameObject& burst = particles->gameObject();
    // Moved to the scene's canvas so that the burst outlives the popup; true keeps its place on
    // the screen. As last child it is drawn on top.
    burst.SetParent(canvas, true);
    burst.SetAsLastSibling();
    particles->Play();
    // Gone once the last coin has fallen.
    scene.Invoke(
        "DropCoinBurst",
        [ref = Engine::Ref<Engine::GameObject>(&burst)] {
            // The object may already have gone with its scene, hence the check. The timer belongs
            // to the scene because the popup closes before it runs out.
            if (Engine::GameObject* object = ref.get()) Engine::Destroy(*object);
        },
        kCoinBurstSeconds);
}

// The same way on as the paid one, without touching the wallet.
void NoMovesOrTimePopup::WatchVideoToGetExtraTimeOrMoves() {
    Scenes::GameScene* scene = gameScene.get();
    if (!scene || isClosing()) return;
    Close();
    scene->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed() {
    // Unlike the other two choices, giving up closes the popup even without a scene; the lose
    // popup then simply does not follow.
    Scenes::GameScene* scene = gameScene.get();
    if (isClosing()) return;
    Close();
    if (scene) scene->OpenLosePopup();
}

// ----- end popups -----

void EndGamePopup::OnOpened() {
    // The end popups pair the avatars the other way round from the HUD.
    const bool girlShown = Common::ProfileKeys::AvatarSelected.Get() != 0;
    SetActive(girl, girlShown);
    SetActive(boy, !girlShown);
    // Lets a derived popup add its own steps, as WinPopup does, without replacing the avatar
    // choice above.
    OnEndPopupOpened();
}

void EndGamePopup::SetLevel(int level) {
    myLevel = level;
    Show(levelText, Format("play.levelNumber", std::to_string(level)));
}

void EndGamePopup::SetScore(int score) {
    Show(scoreText, Core::StringUtils::FormatGrouped(score));
}

// Copies the goal displays of another group, so the end popup shows the same goals with the same
// ticks. The source displays are only read.
void EndGamePopup::SetGoals(const Engine::GameObject& group) {
    std::vector<const UI::GoalUiElement*> displays;
    for (const auto& child : group.children()) {
        const auto* element = child->GetComponent<UI::GoalUiElement>();
        // Hidden children and displays without a goal are left out, so they neither take a place
        // in the row nor count when it is centred.
        if (element && child->activeSelf() && element->currentGoal) displays.push_back(element);
    }
    // Set before the early return, so the words appear when there is nothing to copy and disappear
    // when there is.
    SetActive(scoreOnlyReachedText, displays.empty());
    Engine::GameObject* row = goalGroup.get();
    if (displays.empty() || !row) return;
    LayOutRow(*row, goalTemplate, static_cast<int>(displays.size()), 150,
              [&](int i, UI::GoalUiElement& copy) {
                  const UI::GoalUiElement& shown = *displays[static_cast<std::size_t>(i)];
                  copy.Fill(*shown.currentGoal);
                  // Fill sets only the goal, so the result reached in play is carried over
                  // separately.
                  copy.SetCompletedTick(shown.isCompleted);
              });
}

void EndGamePopup::OnReplayButtonPressed() {
    Scenes::GameScene* scene = OpeningGameScene(*this);
    if (!scene || isClosing()) return;
    // Replay needs at least one life, but this method takes none itself. With none left the shop
    // opens and this popup stays, so the player can press replay again after buying.
    if (Common::LivesKeys::NumLives.Get() >= 1) {
        scene->RestartGame();
        Close();
        return;
    }
    scene->ShowPopup<Core::Popup>(PlayPopupPaths::kBuyLives);
}

void EndGamePopup::OnExitButtonPressed() {
    // No life is taken here, unlike the exit button of ExitGamePopup.
    if (isClosing()) return;
    Close();
    Scenes::GameScene::LeaveLevel();
}

void WinPopup::OnCreated() {
    instance = this;
    // The background music stops at once, and the flute follows after kFluteDelay.
    if (Core::BackgroundMusic* music = Core::BackgroundMusic::instance.get()) music->StopAllBGM();
    Invoke(
        "PlayFluteMusic", [this] { PlayFluteMusic(); }, kFluteDelay);
}

void WinPopup::OnEndPopupOpened() {
    fromLevelComplete = true;
    // Double coins for a video once, when there are coins to double; sharing otherwise.
    if (auto* offer = gameObject().GetComponent<UI::VideoOffer>()) {
        Engine::Ref<WinPopup> self(this);
        offer->offered = [self] {
            const WinPopup* popup = self.get();
            // Reads the amounts at the time of asking, so it does not matter whether GiveCoins
            // runs before or after this is set. A win without coins never gets the offer.
            return popup && !popup->isClosing() && popup->coinsEarned > 0 && popup->doublecoins == 0;
        };
        offer->onShown = [self](bool shown) {
            // The share button fills the spot whenever the video button is not shown.
            if (WinPopup* popup = self.get()) SetActive(popup->shareBtn, !shown);
        };
    }
}

// GiveCoins has already paid the first share, so only coinsEarned is added here. With 20 earned,
// the label goes to 40 and the wallet gets 20 more, 40 in total.
void WinPopup::GetDoubleCoins() {
    // A nonzero doublecoins marks the reward as given, so a repeated call pays nothing.
    if (doublecoins != 0 || coinsEarned <= 0) return;
    doublecoins = 2 * coinsEarned;
    Show(levelCoinsText, Core::StringUtils::FormatGrouped(doublecoins));
    Common::VediveVuravManager* manager = Manager();
    if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(coinsEarned);
    Core::ToastMessage::Show(std::to_string(doublecoins) + Platform::Locale::Text("rewards.videoCoinsAdded"));
    SetActive(watchVideoBtn, false);
    SetActive(shareBtn, true);
}

void WinPopup::OnShareButtonPressed() {
    // Sharing is optional: without a handler the button does nothing.
    if (shareOurGame) shareOurGame();
}

void WinPopup::OnDestroy() {
    // The flute loops, so it has to be stopped here. The reference is empty if the popup went
    // before the flute was set up.
    if (Engine::AudioSource* flute = fluteAudio.get()) flute->Stop();
}

void WinPopup::PlayFluteMusic() {
    Engine::AudioSource* source = gameObject().GetComponent<Engine::AudioSource>();
    if (!source) return;
    // Remembered for OnDestroy, even when the music switch keeps the flute from playing.
    fluteAudio = source;
    source->clip = Engine::AudioClips::Get(Core::kFluteMusic);
    source->loop = true;
    source->volume = 0.5f;
    // The music switch silences the flute like any other music.
    if (Common::SoundKeys::MusicEnabled.Get() == 1) source->Play();
}

// Each test covers the stars above it: 0 dims all three, 1 dims the second and third, 2 only the
// third, and 3 or more none. Dimmed stars are not lit again by a later call.
void WinPopup::SetStars(int stars) {
    const auto dim = [this](const Engine::Ref<Engine::Image>& star) {
        if (Engine::Image* image = star.get()) image->sprite = disabledStarSprite;
    };
    if (stars <= 0) dim(star1);
    if (stars <= 1) dim(star2);
    if (stars <= 2) dim(star3);
}

// Sets the amount for the stars and pays it out in the same call, so it belongs to a win once.
// Three or more stars give the top amount, and zero or fewer give nothing.
void WinPopup::GiveCoins(int noofstarsEarned) {
    coinsEarned = noofstarsEarned >= 3   ? threeStarCoins
                  : noofstarsEarned == 2 ? twoStarsCoins
                  : noofstarsEarned == 1 ? oneStarCoins
                                         : 0;
    Show(levelCoinsText, Core::StringUtils::FormatGrouped(coinsEarned));
    Common::VediveVuravManager* manager = Manager();
    if (coinsEarned > 0 && manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(coinsEarned);
}

void WinPopup::EnableStoryNow() {
    if (isClosing()) return;
    // Stored before the scene changes, so the scene that follows can read which level was won.
    Common::GameEnums::ShowHelp.Set(Scenes::GameScene::LevelNum());
    Close();
    // The gift box comes after a won level; the map until it exists.
    Scenes::GameScene::LeaveLevel("GiftBoxScene");
}

void LosePopup::OnDestroy() {
    // Stops the loop started by the listener in BuildLosePopup, whichever way the popup goes. The
    // name must be the same in both places.
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->StopSound("Rain");
}

}  // namespace Lumora::Game::Popups
