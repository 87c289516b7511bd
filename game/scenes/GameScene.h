#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseScene.h"
#include "game/common/ComplimentType.h"
#include "game/common/LevelEnums.h"
#include "game/common/LevelResult.h"
#include "game/popups/PlayPopupPaths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Common {
class BoosterButton;
class GameBoard;
class Level;
}  // namespace Lumora::Game::Common
namespace Lumora::Game::UI {
class BoosterBar;
class ComplimentText;
class GameUi;
}  // namespace Lumora::Game::UI

namespace Lumora::Game::Scenes {

// The popups the end of a level asks for.
namespace EndPopups = Popups::PlayPopupPaths;

// The controller of a level in play: it starts play, routes the touches to the board, decides when the
// level ends and routes the end to its popup, saving a win and taking a life for a loss. Every popup it
// asks for is recorded (tools replay from the record); where the popup's template exists it opens too.
class GameScene : public Core::BaseScene {
public:
    struct PopupRequest {
        std::string path;
        // Game time of the request.
        double time = 0;
    };
    // What the win popup is given to show.
    struct WinResult {
        int levelId = 0;
        int score = 0;
        int stars = 0;
    };

    static constexpr std::string_view kSceneName = "GameScene";
    static constexpr std::string_view kPauseButton = "SettingsButton";
    static constexpr std::string_view kHudCanvas = "GameUICanvas";
    static constexpr float kBoosterFadeIn = 0.4f;
    static constexpr float kBoosterFadeOut = 0.2f;

    static inline Engine::Ref<GameScene> instance;
    // A level file the next level scene plays instead of "Levels/" + LevelNum() (the command line);
    // that scene takes it, so a level picked on the map later is played as picked.
    static inline std::string chosenLevelFile;

    Engine::Ref<Common::GameBoard> gameBoard;
    Engine::Ref<UI::GameUi> gameUi;
    Engine::Ref<UI::BoosterBar> boosterBar;
    Engine::Ref<Engine::GameObject> ingameBoosterPanel;
    Engine::Ref<Engine::Text> ingameBoosterText;
    Engine::Ref<Engine::Text> levelNumText;
    Engine::Ref<UI::ComplimentText> complimentText;
    Engine::TweenId ingameBoosterBgTweenId = 0;
    // The scene lays its level out and shows the goals itself on its first frame (the real level
    // scene); tools lay the board out and start play themselves.
    bool startsLevel = false;

    bool gameStarted = false;
    bool gameFinished = false;
    // A booster is armed: the next touches go to it instead of the swap handling.
    bool boosterMode = false;
    Engine::Ref<Common::BoosterButton> currentBoosterButton;

    // The number of the level being played: the one picked on the map (LevelButton.levelNum), else the
    // one the game manager last started, else the newest open level.
    static int LevelNum();
    // The prompt booster mode shows for the booster type, in English, and its word in the table.
    static std::string_view BoosterPrompt(Common::BoosterType type);
    static std::string_view BoosterPromptWord(Common::BoosterType type);
    // Puts the pause button back on the HUD after the settings popup had lifted it above itself.
    static void ReturnPauseButton();
    // Leaves the level for `scene`, or for the level map (or home) while that scene does not exist.
    static void LeaveLevel(std::string_view scene = "LevelScene");

    // Takes the board and plugs the scene's hooks into it: the end check, the award, the regeneration
    // notice, the compliments, the booster buttons and booster mode. A board set before the scene wakes
    // is plugged in when it does.
    void SetGameBoard(Common::GameBoard* board);

    // The board's level; null without a board.
    const Common::Level* level() const;

    void StartGame();
    // Play stops: no more touches reach the board, and the countdown ends.
    void EndGame();
    // Play resumes with the extra moves or time the player accepted; goals and counters stay.
    void Continue();
    // Runs after every settle of the board and when the countdown runs out: wins the level once every
    // goal is met, offers more moves or time once the limit is spent, else lets play go on.
    void CheckEndGame();
    // The level afresh from its file, back to its goals popup.
    void RestartGame();

    void OpenWinPopup();
    // Costs a life.
    void OpenLosePopup();
    // Takes this attempt's life, once: a lost level, a level left from the exit popup.
    void TakeLife();
    void OpenNoMovesOrTimePopup();
    Engine::Routine OpenWinPopupAsync();
    Engine::Routine OpenNoMovesOrTimePopupAsync();
    // Records the popup `path` as asked for now.
    void RequestPopup(std::string_view path);
    // Records the popup and opens it when its template exists; `onOpened` fills it.
    template <class T>
    void ShowPopup(std::string_view path, std::function<void(T&)> onOpened = {}) {
        RequestPopup(path);
        if (Engine::Engine::Get().HasTemplate(path)) OpenPopup<T>(std::string(path), std::move(onOpened));
    }

    // The pause button: closes the topmost popup, or opens the settings when none is open.
    void OnPauseButtonPressed();

    // Arms the button's booster: the overlay and its prompt show, and the board drops its idle hint.
    void EnableBoosterMode(Common::BoosterButton& button);
    void DisableBoosterMode();
    // Praise for a cascade; nothing once the level has ended.
    void ShowComplimentText(Common::ComplimentType type);

    Common::LevelOutcome outcome() const { return outcome_; }
    const std::vector<PopupRequest>& popupRequests() const { return popupRequests_; }
    // Set when the win popup was asked for.
    const std::optional<WinResult>& winResult() const { return winResult_; }
    // How often the end check ran.
    int endChecks() const { return endChecks_; }
    // The booster overlay's prompt (English) while it shows; empty while hidden.
    const std::string& shownBoosterPrompt() const { return shownBoosterPrompt_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Passes the frame's touch to the board while the level is in play and no popup is open: to the
    // armed booster in booster mode, else to the swap handling.
    void Update() override;

private:
    void WinLevel();
    // Lays the chosen level out and opens its goals popup.
    void BeginLevel();
    void OpenGoalsPopup();
    void FadeBoosterOverlay(float from, float to, float seconds, bool catchesTouches);

    Common::LevelOutcome outcome_ = Common::LevelOutcome::Playing;
    std::vector<PopupRequest> popupRequests_;
    std::optional<WinResult> winResult_;
    int endChecks_ = 0;
    std::string shownBoosterPrompt_;
    // This attempt's life has been taken (the lose popup, or leaving through the exit popup).
    bool lifeTaken_ = false;
};

}  // namespace Lumora::Game::Scenes
