#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseScene.h"
#include "game/common/ComplimentType.h"
#include "game/common/LevelEnums.h"
#include "game/common/LevelResult.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Lumora::Game::Common {
class BoosterButton;
class GameBoard;
class Level;
}  // namespace Lumora::Game::Common
namespace Lumora::Game::UI {
class BoosterBar;
class GameUi;
}  // namespace Lumora::Game::UI

namespace Lumora::Game::Scenes {

// The popups the end of a level asks for.
namespace EndPopups {
inline constexpr std::string_view kWin = "Popups/WinPopup";
inline constexpr std::string_view kLose = "Popups/LosePopup";
inline constexpr std::string_view kNoMovesOrTime = "Popups/NoMovesOrTimePopup";
inline constexpr std::string_view kSpecialCandiesAward = "Popups/SpecialCandiesAwardPopup";
}  // namespace EndPopups

// The controller of a level in play: it starts play, decides when the level ends and routes the end
// to its popup, saving a win and taking a life for a loss. The end popups are not built yet: the scene
// records each popup it asks for, and does at that moment what the popup's opening stands for.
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

    static inline Engine::Ref<GameScene> instance;

    Engine::Ref<Common::GameBoard> gameBoard;
    Engine::Ref<UI::GameUi> gameUi;
    Engine::Ref<UI::BoosterBar> boosterBar;
    bool gameStarted = false;
    bool gameFinished = false;
    // A booster is armed: the next touches go to it instead of the swap handling.
    bool boosterMode = false;
    Engine::Ref<Common::BoosterButton> currentBoosterButton;

    // The prompt booster mode shows for the booster type.
    static std::string_view BoosterPrompt(Common::BoosterType type);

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

    void OpenWinPopup();
    // Costs a life.
    void OpenLosePopup();
    void OpenNoMovesOrTimePopup();
    Engine::Routine OpenWinPopupAsync();
    Engine::Routine OpenNoMovesOrTimePopupAsync();
    // Records the popup `path` as asked for now.
    void RequestPopup(std::string_view path);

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
    // The booster overlay is shown with this prompt; empty while hidden.
    const std::string& shownBoosterPrompt() const { return shownBoosterPrompt_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Passes the frame's touch to the board while the level is in play and no popup is open: to the
    // armed booster in booster mode, else to the swap handling.
    void Update() override;

private:
    void WinLevel();

    Common::LevelOutcome outcome_ = Common::LevelOutcome::Playing;
    std::vector<PopupRequest> popupRequests_;
    std::optional<WinResult> winResult_;
    int endChecks_ = 0;
    std::string shownBoosterPrompt_;
};

}  // namespace Lumora::Game::Scenes
