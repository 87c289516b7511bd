/*
 * Runs one level around a GameBoard, from loading to the win or lose popup. Awake installs the
 * scene's callbacks on the board, Start loads the level and opens the goals popup, and after
 * StartGame Update passes input to the board. The board calls back into CheckEndGame, which weighs
 * the goals against the remaining limit and leads to a win, an award followed by a win, or the
 * popup for spent moves or time. The flags gameStarted, gameFinished and outcome_ tie these steps
 * together, and RestartGame resets them.
 */
#include "game/scenes/GameScene.h"

#include <utility>

#include "core/BackgroundMusic.h"
#include "core/PageReport.h"
#include "core/Transition.h"
#include "game/common/BoosterButton.h"
#include "game/common/GameBoard.h"
#include "game/common/GameplayConstants.h"
#include "game/common/Level.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/ComplimentText.h"
#include "game/ui/GameUi.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lumora::Game::Scenes {

using Common::GameplayConstants;
using Common::LevelOutcome;

void GameScene::Awake() {
    instance = this;
    // The member is passed back in because a board assigned straight to gameBoard, as
    // BuildBoardAssembly does, has no callbacks yet.
    SetGameBoard(gameBoard.get());
    if (Engine::GameObject* panel = ingameBoosterPanel.get()) panel->SetActive(false);
}

void GameScene::Start() {
    if (!startsLevel) return;
    // Quitting mid-level costs a life, but not a second one for a level already lost or won.
    Common::LivesSystem::levelLeftUnfinished = [self = Engine::Ref<GameScene>(this)] {
        // A scene that is already gone counts as unfinished. Otherwise the answer turns false once
        // TakeLife has run or the level is won.
        const GameScene* scene = self.get();
        return !scene || (!scene->lifeTaken_ && scene->outcome_ != LevelOutcome::Won);
    };
    Core::PageReport::Send(Core::Pagetype::playarea, LevelNum());
    BeginLevel();
}

// The first positive number wins: the level button's, then the manager's last selected level, then
// the stored next level raised to at least 1. With 0 in all three places the result is 1.
int GameScene::LevelNum() {
    if (UI::LevelButton::levelNum > 0) return UI::LevelButton::levelNum;
    if (const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
        manager && manager->lastSelectedLevel > 0)
        return manager->lastSelectedLevel;
    return std::max(1, Common::LevelKeys::NextLevel.Get());
}

void GameScene::BeginLevel() {
    Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    // The exchange empties chosenLevelFile, so a chosen file serves one load and is not handed
    // over again by a later BeginLevel.
    board->levelFile = std::exchange(chosenLevelFile, {});
    board->levelNumber = LevelNum();
    // Writing the resolved number back lets LevelNum return the same level later, even if it came
    // from the stored next level and that value has since moved on.
    if (Common::VediveVuravManager* manager = Common::VediveVuravManager::instance)
        manager->lastSelectedLevel = board->levelNumber;
    // The pools have to be filled before LoadLevel runs.
    board->InitializeObjectPools();
    if (!board->LoadLevel()) {
        // A level that cannot be read is not played; the player is taken back to choose another.
        Engine::Log::Error("The level scene cannot play level " + std::to_string(board->levelNumber) + ": " +
                           board->loadError);
        LeaveLevel();
        return;
    }
    if (Core::BackgroundMusic* music = Core::BackgroundMusic::instance.get()) music->PlayIngameBg();
    if (Engine::Text* title = levelNumText.get())
        title->text = UI::Word("play.level") + " " + std::to_string(LevelNum());
    OpenGoalsPopup();
}

void GameScene::OpenGoalsPopup() {
    Engine::Ref<GameScene> self(this);
    ShowPopup<Popups::LevelGoalsPopup>(
        Popups::PlayPopupPaths::kLevelGoals, [self](Popups::LevelGoalsPopup& popup) {
            // The popup's setup holds a ref to the scene and sets no goals if the scene or its
            // board is gone when it runs.
            GameScene* scene = self.get();
            const Common::GameBoard* board = scene ? scene->gameBoard.get() : nullptr;
            if (board) popup.SetGoals(board->level.goals);
        });
}

void GameScene::RestartGame() {
    // Until StartGame sets this again, Update passes no input to the board.
    gameStarted = false;
    gameFinished = false;
    outcome_ = LevelOutcome::Playing;
    winResult_.reset();
    // Each attempt can cost a life of its own, so a loss after the restart is charged again.
    lifeTaken_ = false;
    if (boosterMode) DisableBoosterMode();
    Common::GameBoard* board = gameBoard.get();
    if (!board || !board->ResetLevelData()) return;
    OpenGoalsPopup();
}

void GameScene::OnPauseButtonPressed() {
    // While a popup is open, the pause button closes it instead of opening the settings.
    if (!OpenPopups().empty()) {
        CloseCurrentPopup();
        return;
    }
    Core::PageReport::Send(Core::Pagetype::pause, LevelNum());
    ShowPopup<Popups::InGameSettingsPopup>(Popups::PlayPopupPaths::kInGameSettings);
}

void GameScene::ReturnPauseButton() {
    Engine::GameObject* pause = Engine::Find(kPauseButton);
    Engine::GameObject* hud = Engine::Find(kHudCanvas);
    if (!pause || !hud) return;
    pause->SetParent(hud, false);
    pause->SetAsLastSibling();
}

void GameScene::LeaveLevel(std::string_view scene) {
    const Engine::Engine& engine = Engine::Engine::Get();
    // The first scene the engine knows is loaded. A requested name that does not exist falls
    // through to LevelScene and then to HomeScene.
    for (std::string_view name : {scene, std::string_view("LevelScene"), std::string_view("HomeScene")}) {
        if (engine.HasScene(name)) {
            Core::Transition::LoadLevel(std::string(name), 1.0f, Engine::Color::Black());
            return;
        }
    }
    Engine::Log::Warning("No scene to leave the level for");
}

void GameScene::OnDestroy() {
    // Another GameScene may have put itself here in its Awake; its entry must survive this one's
    // end.
    if (instance.get() == this) instance = {};
    if (startsLevel) Common::LivesSystem::levelLeftUnfinished = {};
}

void GameScene::Update() {
    if (!gameStarted || gameFinished || !OpenPopups().empty() || OverlayShown()) return;
    Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    // Booster mode whose button no longer exists is treated as no booster, so ordinary input
    // carries on.
    Common::BoosterButton* armed = boosterMode ? currentBoosterButton.get() : nullptr;
    if (!armed) {
        board->HandleInput();
    } else if (armed->boosterType == Common::BoosterType::Switch) {
        board->HandleSwitchBoosterInput(*armed);
    } else {
        board->HandleBoosterInput(*armed);
    }
}

namespace {

// A hook the board calls into the scene; the board may outlive the scene, and the hook then does nothing.
template <class Action>
auto SceneHook(GameScene& scene, Action action) {
    return [ref = Engine::Ref<GameScene>(scene), action](auto&&... args) {
        if (GameScene* self = ref.get()) action(*self, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// Each call overwrites the callbacks, so setting the same board by hand and again from Awake still
// leaves one set. Null only clears the reference.
void GameScene::SetGameBoard(Common::GameBoard* board) {
    gameBoard = board;
    if (!board) return;
    board->checkEndGame = SceneHook(*this, [](GameScene& scene) { scene.CheckEndGame(); });
    board->awardStarted = SceneHook(*this, [](GameScene& scene) {
        scene.ShowPopup<Popups::SpecialCandiesAwardPopup>(EndPopups::kSpecialCandiesAward);
    });
    // The win popup opens at once here; the delay in OpenWinPopupAsync applies only to wins
    // without an award.
    board->awardFinished = SceneHook(*this, [](GameScene& scene) { scene.OpenWinPopup(); });
    board->boardRegenerating = SceneHook(*this, [](GameScene& scene) {
        scene.OpenPopup<Popups::RegenLevelPopup>(std::string(Popups::kRegenLevelPopupTemplate));
    });
    board->showCompliment = SceneHook(
        *this, [](GameScene& scene, Common::ComplimentType type) { scene.ShowComplimentText(type); });
    board->showBoosters = SceneHook(*this, [](GameScene& scene, const Common::Level& level) {
        if (UI::BoosterBar* bar = scene.boosterBar.get()) bar->SetData(level);
    });
    board->armBoosterMode = SceneHook(
        *this, [](GameScene& scene, Common::BoosterButton& button) { scene.EnableBoosterMode(button); });
    board->disarmBoosterMode = SceneHook(*this, [](GameScene& scene) { scene.DisableBoosterMode(); });
}

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    // WinLevel calls EndGame before the award starts, so a compliment raised during the award is
    // not shown.
    if (gameFinished) return;
    if (UI::ComplimentText* praise = complimentText.get()) praise->SetComplimentType(type);
}

std::string_view GameScene::BoosterPrompt(Common::BoosterType type) {
    switch (type) {
        case Common::BoosterType::Lollipop:
            return "Select a tile for the lollipop:";
        case Common::BoosterType::Bomb:
            return "Select a tile for the bomb:";
        case Common::BoosterType::Switch:
            return "Swap two tiles:";
        // The color bomb leaves the switch for the final return, which also gives every path a
        // result.
        case Common::BoosterType::ColorBomb:
            break;
    }
    return "Select a tile for the color bomb:";
}

// Keep the cases in step with BoosterPrompt: EnableBoosterMode stores that method's text in
// shownBoosterPrompt_ but displays the word looked up from this id.
std::string_view GameScene::BoosterPromptWord(Common::BoosterType type) {
    switch (type) {
        case Common::BoosterType::Lollipop:
            return "play.promptLollipop";
        case Common::BoosterType::Bomb:
            return "play.promptBomb";
        case Common::BoosterType::Switch:
            return "play.promptSwitch";
        case Common::BoosterType::ColorBomb:
            break;
    }
    return "play.promptColorBomb";
}

// Serves both directions: with catchesTouches the panel stays active and blocks touches after the
// fade, without it the panel is deactivated at the end. A missing panel or CanvasGroup means no
// fade, and booster mode itself still switches.
void GameScene::FadeBoosterOverlay(float from, float to, float seconds, bool catchesTouches) {
    Engine::GameObject* panel = ingameBoosterPanel.get();
    if (!panel) return;
    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    if (!group) return;
    panel->SetActive(true);
    // Touches pass through the overlay for the whole fade; only the completion of a fade-in turns
    // blocking on.
    group->blocksRaycasts = false;
    // The tween's callbacks run later, so they hold refs and check them instead of relying on the
    // objects still being there.
    const Engine::Ref<Engine::CanvasGroup> groupRef(group);
    const Engine::Ref<Engine::GameObject> panelRef(panel);
    const Engine::Tween tween = Engine::Tweens::Value(*this, from, to, seconds,
                                                      [groupRef](float alpha) {
                                                          if (Engine::CanvasGroup* g = groupRef.get())
                                                              g->alpha = alpha;
                                                      })
                                    .SetEase(Engine::Ease::Linear)
                                    .OnComplete([groupRef, panelRef, catchesTouches] {
                                        if (Engine::CanvasGroup* g = groupRef.get())
                                            g->blocksRaycasts = catchesTouches;
                                        if (Engine::GameObject* p = panelRef.get(); p && !catchesTouches)
                                            p->SetActive(false);
                                    });
    // Only the fade-in's id is kept, for DisableBoosterMode to cancel.
    if (catchesTouches) ingameBoosterBgTweenId = tween.id();
}

void GameScene::EnableBoosterMode(Common::BoosterButton& button) {
    boosterMode = true;
    currentBoosterButton = &button;
    shownBoosterPrompt_ = BoosterPrompt(button.boosterType);
    if (Engine::Text* prompt = ingameBoosterText.get())
        prompt->text = UI::Word(BoosterPromptWord(button.boosterType));
    FadeBoosterOverlay(0, 1, kBoosterFadeIn, true);
    if (Common::GameBoard* board = gameBoard.get()) board->OnBoosterModeEnabled();
}

void GameScene::DisableBoosterMode() {
    boosterMode = false;
    shownBoosterPrompt_.clear();
    // A fade-in still running would write the same alpha as the fade-out that starts next, so it
    // is stopped first.
    Engine::Tweens::Cancel(ingameBoosterBgTweenId);
    FadeBoosterOverlay(1, 0, kBoosterFadeOut, false);
    if (Common::GameBoard* board = gameBoard.get()) board->OnBoosterModeDisabled();
}

const Common::Level* GameScene::level() const {
    const Common::GameBoard* board = gameBoard.get();
    return board ? &board->level : nullptr;
}

void GameScene::StartGame() {
    gameStarted = true;
    if (Common::GameBoard* board = gameBoard.get()) board->StartGame();
}

void GameScene::EndGame() {
    gameFinished = true;
    if (Common::GameBoard* board = gameBoard.get()) board->EndGame();
}

// Returns a level with a spent limit to play. lifeTaken_ needs no reset, since the life is taken
// in OpenLosePopup and not when the limit runs out.
void GameScene::Continue() {
    gameFinished = false;
    outcome_ = LevelOutcome::Playing;
    if (Common::GameBoard* board = gameBoard.get()) board->Continue();
}

void GameScene::CheckEndGame() {
    // Counts each call, including those that return early below.
    ++endChecks_;
    // Once the level has ended, later checks change nothing, so a win is not recorded twice.
    if (gameFinished) return;
    Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    // With 5 moves left, met goals win at once and unmet goals let play go on. With 0 left, met
    // goals still win, and unmet ones open the popup for spent moves or time.
    const bool goalsMet = Common::AllGoalsComplete(board->level.goals, board->gameState);
    // A limit below 0 only comes from a broken level file; it is spent all the same.
    if (board->currentLimit <= 0) {
        // A win on the last move calls EndGame here and again in WinLevel, so EndGame has to
        // tolerate a second call.
        EndGame();
        if (!goalsMet) {
            outcome_ = board->level.limitType == Common::LimitType::Time ? LevelOutcome::OutOfTime
                                                                         : LevelOutcome::OutOfMoves;
            StartRoutine(OpenNoMovesOrTimePopupAsync());
            return;
        }
    } else if (!goalsMet) {
        return;
    }
    WinLevel();
}

void GameScene::WinLevel() {
    // The board is dereferenced unchecked; CheckEndGame has already made sure that it exists.
    Common::GameBoard& board = *gameBoard;
    EndGame();
    outcome_ = LevelOutcome::Won;
    // The result is kept with the unlock; the award may still raise the score, and the win popup then
    // keeps the better one.
    const bool unlocked = Common::RecordWin(board.level, board.gameState.score);
    if (Common::VediveVuravManager* manager = Common::VediveVuravManager::instance) {
        manager->unlockedNextLevel = unlocked;
    }
    // Leftover moves are what the award needs: a move level with the flag set and 3 moves left
    // gets it, while the same level with 0 left, or a time level, goes to the delayed win popup.
    const bool award = board.level.limitType == Common::LimitType::Moves && board.level.awardSpecialCandies &&
                       board.currentLimit >= 1;
    if (award) {
        // The award opens the win popup when it is done.
        board.AwardSpecialCandies();
    } else {
        StartRoutine(OpenWinPopupAsync());
    }
}

Engine::Routine GameScene::OpenWinPopupAsync() {
    co_await Engine::Wait(GameplayConstants::EndGamePopupDelay);
    OpenWinPopup();
}

Engine::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await Engine::Wait(GameplayConstants::EndGamePopupDelay);
    OpenNoMovesOrTimePopup();
}

void GameScene::OpenWinPopup() {
    const Common::GameBoard* board = gameBoard.get();
    if (!board) {
        // Without a board there is no score to show, so the popup is only noted as requested.
        RequestPopup(EndPopups::kWin);
        return;
    }
    const int score = board->gameState.score;
    const int stars = Common::StarsForScore(board->level, score);
    // Saved again after RecordWin because the score is read afresh here and may include what the
    // award added.
    Common::SaveLevelResult(board->level.id, stars, score);
    winResult_ = WinResult{board->level.id, score, stars};
    // The setup captures a copy, so it does not depend on winResult_, which RestartGame clears.
    const WinResult result = *winResult_;
    const Engine::Ref<UI::GameUi> hud = gameUi;
    ShowPopup<Popups::WinPopup>(EndPopups::kWin, [result, hud](Popups::WinPopup& popup) {
        // The popup shows three lit stars unless told fewer.
        if (result.stars < 3) popup.SetStars(result.stars);
        popup.GiveCoins(result.stars);
        popup.SetLevel(result.levelId);
        popup.SetScore(result.score);
        if (const UI::GameUi* shown = hud.get(); shown && shown->goalGroup) popup.SetGoals(*shown->goalGroup);
    });
    Core::PageReport::Send(Core::Pagetype::levelcomplete, LevelNum(), Common::LivesKeys::NumCoins.Get());
}

void GameScene::TakeLife() {
    if (lifeTaken_) return;
    // Set before the manager is looked up, so an attempt without a manager logs the warning once
    // at most.
    lifeTaken_ = true;
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    if (manager && manager->livesSystem) {
        manager->livesSystem->RemoveLife();
    } else {
        Engine::Log::Warning("A level was lost without a game manager; no life was taken");
    }
}

void GameScene::OpenLosePopup() {
    TakeLife();
    const Common::GameBoard* board = gameBoard.get();
    // Without a board the popup shows level 0 and score 0, but the life has been charged all the
    // same.
    const int levelId = board ? board->level.id : 0;
    const int score = board ? board->gameState.score : 0;
    const Engine::Ref<UI::GameUi> hud = gameUi;
    ShowPopup<Popups::LosePopup>(EndPopups::kLose, [levelId, score, hud](Popups::LosePopup& popup) {
        popup.SetLevel(levelId);
        popup.SetScore(score);
        if (const UI::GameUi* shown = hud.get(); shown && shown->goalGroup) popup.SetGoals(*shown->goalGroup);
    });
    Core::PageReport::Send(Core::Pagetype::levelfail, LevelNum());
}

void GameScene::OpenNoMovesOrTimePopup() {
    Engine::Ref<GameScene> self(this);
    ShowPopup<Popups::NoMovesOrTimePopup>(EndPopups::kNoMovesOrTime,
                                          [self](Popups::NoMovesOrTimePopup& popup) {
                                              if (GameScene* scene = self.get()) popup.SetGameScene(*scene);
                                          });
}

void GameScene::RequestPopup(std::string_view path) {
    // Only the path and the current time are recorded; no popup is opened here.
    popupRequests_.push_back({std::string(path), Engine::Time::time()});
}

}  // namespace Lumora::Game::Scenes
