#include "tools/levels/LevelRating.h"

#include "game/common/GameBoard.h"
#include "game/common/LevelResult.h"
#include "game/scenes/GameScene.h"
#include "tools/levels/GoalPlayer.h"
#include "tools/levels/LevelStage.h"
#include "tools/sim/Bot.h"
#include "tools/sim/MovePlayer.h"

namespace Lumora::Tools::Levels {

namespace {

using Game::Common::LevelOutcome;
namespace EndPopups = Game::Scenes::EndPopups;

// A play that has not ended after this many turns has stalled: no level takes a player that long.
constexpr int kMaxTurns = 1000;

// A person looks at the board before each move; on a time level the clock runs meanwhile, so a
// level rated by a player who moves the instant the board settles would be too short for anyone.
constexpr double kThinkSecondsOnTimeLevels = 1.5;

// One step of splitmix64: spreads nearby inputs over the whole range.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

enum class End { Playing, Won, Lost };

End EndAsked(const Game::Scenes::GameScene& scene) {
    for (const auto& request : scene.popupRequests()) {
        if (request.path == EndPopups::kWin) return End::Won;
        if (request.path == EndPopups::kNoMovesOrTime) return End::Lost;
    }
    return End::Playing;
}

}  // namespace

std::uint64_t PlaySeed(std::uint64_t seed, int level, int play) {
    return Mix(Mix(Mix(seed) ^ static_cast<std::uint64_t>(level)) ^ static_cast<std::uint64_t>(play));
}

std::optional<PlayOutcome> PlayLevelOnce(LevelStage& stage, const LevelFile& level, std::uint64_t seed,
                                         std::string& error) {
    const Sim::SimLevelScene scene = stage.LayOut(level.path.string(), level.number, seed);
    Game::Common::GameBoard& board = *scene.assembly.board;
    Game::Scenes::GameScene& gameScene = *scene.assembly.gameScene;
    if (!scene.loaded) {
        error = board.loadError;
        return std::nullopt;
    }
    // The win is decided before the award spends what is left: that is the moment to read the limit.
    std::optional<int> leftAtWin;
    board.checkEndGame = [&, scenesCheck = board.checkEndGame] {
        if (scenesCheck) scenesCheck();
        if (!leftAtWin && gameScene.outcome() == LevelOutcome::Won) leftAtWin = board.currentLimit;
    };

    Sim::MovePlayer player(stage.host(), board, gameScene);
    // Its own stream, apart from the board's, so a choice never shifts what the board draws.
    GoalPlayer goalPlayer(seed ^ 0xa5a5'5eed'0000'0001ULL);
    gameScene.StartGame();
    PlayOutcome outcome;
    End end = End::Playing;
    for (int turn = 0; (end = EndAsked(gameScene)) == End::Playing; ++turn) {
        if (turn == kMaxTurns) {
            outcome.stalled = true;
            break;
        }
        bool rested = true;
        Sim::IdleResult thought;
        if (board.level.limitType == Game::Common::LimitType::Time &&
            !player.Idle(kThinkSecondsOnTimeLevels, thought)) {
            rested = false;
        } else if (EndAsked(gameScene) != End::Playing) {
            continue;  // the clock ran out while it looked
        } else if (const std::optional<Sim::CellMove> move = goalPlayer.ChooseMove(board)) {
            Sim::PlayedMove played;
            rested = player.Play(*move, Sim::StopAfter::Settle, played);
        } else {
            // A board without a move shows another way after the idle wait, or is made anew.
            Sim::IdleResult idle;
            rested = player.Idle(Sim::Bot::kIdleSeconds, idle) && player.WaitUntilAtRest();
        }
        if (!rested) {
            error = "turn " + std::to_string(turn + 1) + ": the board did not come to rest within " +
                    std::to_string(static_cast<int>(Sim::MovePlayer::kMaxSettleSeconds)) + " s";
            board.checkEndGame = {};
            return std::nullopt;
        }
    }
    board.checkEndGame = {};
    outcome.won = end == End::Won;
    if (outcome.won) {
        outcome.left = leftAtWin.value_or(0);
        outcome.stars = gameScene.winResult() ? gameScene.winResult()->stars : 0;
    }
    return outcome;
}

std::optional<std::vector<MeasuredFigures>> RateLevels(LevelStage& stage,
                                                       const std::vector<LevelFile>& levels, int plays,
                                                       std::uint64_t seed, const RatingProgress& progress,
                                                       std::string& error) {
    std::vector<MeasuredFigures> table;
    const int total = static_cast<int>(levels.size()) * plays;
    int done = 0;
    for (const LevelFile& level : levels) {
        MeasuredFigures figures;
        figures.level = level.number;
        double left = 0;
        double stars = 0;
        for (int play = 1; play <= plays; ++play) {
            std::string why;
            const std::optional<PlayOutcome> outcome =
                PlayLevelOnce(stage, level, PlaySeed(seed, level.number, play), why);
            if (!outcome) {
                error = level.label + ", play " + std::to_string(play) + ": " + why;
                return std::nullopt;
            }
            ++figures.plays;
            if (outcome->stalled) ++figures.stalled;
            if (outcome->won) {
                ++figures.wins;
                left += outcome->left;
                stars += outcome->stars;
            }
            if (progress) progress(++done, total);
        }
        if (figures.wins > 0) {
            figures.movesLeft = left / figures.wins;
            figures.stars = stars / figures.wins;
        }
        table.push_back(figures);
    }
    return table;
}

}  // namespace Lumora::Tools::Levels
