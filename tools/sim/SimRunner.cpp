#include "tools/sim/SimRunner.h"

#include <memory>

#include "core/CoreTemplates.h"
#include "game/common/BoardAssembly.h"
#include "game/common/BoardInvariants.h"
#include "game/common/BoardTemplates.h"
#include "game/common/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "tools/sim/BoardPrinter.h"
#include "tools/sim/MovePlayer.h"

namespace Lumora::Tools::Sim {

namespace {

// Diagnostics go to stderr; the board's informational lines would only clutter it.
class QuietLog {
public:
    explicit QuietLog(std::ostream& err)
        : previous_(Engine::Log::SetSink([&err](Engine::LogLevel level, std::string_view line) {
              if (level != Engine::LogLevel::Info) err << "lumora-sim: " << line << '\n';
          })) {}
    ~QuietLog() { Engine::Log::SetSink(std::move(previous_)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Engine::Log::Sink previous_;
};

// The progress store of one run: the store file in the data folder when one is given, else memory, so
// a run never touches the player's own data unless asked to.
class ProgressStore {
public:
    explicit ProgressStore(const std::string& dataDir) {
        if (!dataDir.empty()) {
            file_ = Platform::SqliteStore::Open(
                Platform::DataFolder::StoreFilePath(Platform::DataFolder::Resolve(dataDir)));
        }
        Engine::Store::Use(file_ ? static_cast<Engine::KeyValueStore*>(file_.get()) : &memory_);
    }
    ~ProgressStore() { Engine::Store::Use(nullptr); }
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

private:
    Engine::MemoryStore memory_;
    std::unique_ptr<Platform::SqliteStore> file_;
};

std::string Describe(int moveNumber, const CellMove& move) {
    return "move " + std::to_string(moveNumber) + " (" + ToString(move) + ")";
}

}  // namespace

int RunSim(const SimOptions& options, const std::string& resourceRoot, std::ostream& out, std::ostream& err) {
    QuietLog log(err);
    Engine::Resources::SetRoot(resourceRoot);
    const ProgressStore store(options.dataDir);
    Platform::HeadlessHost host;
    host.SetSkipQuietFrames(true);
    // The sound manager plays the board's effects, so the moves' sounds can be told.
    Core::RegisterCoreTemplates();
    Engine::Instantiate(Core::kSoundManagerTemplate);
    Game::Common::RegisterBoardTemplates(host.engine());
    const Game::Common::BoardAssembly scene = Game::Common::BuildBoardAssembly();
    Game::Common::GameBoard& board = *scene.board;
    Game::Scenes::GameScene& gameScene = *scene.gameScene;
    board.levelFile = options.levelFile;
    board.configFile = options.configFile;

    Engine::Random::InitState(options.seed);
    board.InitializeObjectPools();
    // The board logs why a load failed, naming the file and the place in it.
    if (!board.LoadLevel()) return kExitLoadFailure;

    PlayState play;
    if (!options.moves.empty()) {
        MovePlayer player(host, board, gameScene);
        for (std::size_t i = 0; i < options.moves.size(); ++i) {
            if (const std::string problem = player.CheckCells(options.moves[i]); !problem.empty()) {
                err << "lumora-sim: " << Describe(static_cast<int>(i) + 1, options.moves[i]) << ": "
                    << problem << "\n";
                return kExitUsage;
            }
        }
        gameScene.StartGame();
        for (std::size_t i = 0; i < options.moves.size(); ++i) {
            const CellMove& move = options.moves[i];
            const int number = static_cast<int>(i) + 1;
            const StopAfter stop = i + 1 == options.moves.size() ? options.stopAfter : StopAfter::Settle;
            PlayedMove played;
            if (!player.Play(move, stop, played)) {
                err << "lumora-sim: " << Describe(number, move) << ": the board did not come to rest within "
                    << MovePlayer::kMaxSettleSeconds << " s\n";
                return kExitRuleBroken;
            }
            play.moves.push_back(played);
            // A set-up board may wait for its first refill; only a move that ran is followed by a settle.
            const bool settled = played.outcome == MoveOutcome::Match || played.outcome == MoveOutcome::Combo;
            if (stop != StopAfter::Settle || !settled) continue;
            const std::vector<std::string> broken = Game::Common::CheckBoardInvariants(board);
            for (const std::string& rule : broken) {
                err << "lumora-sim: after " << Describe(number, move) << ": " << rule << "\n";
            }
            if (!broken.empty()) return kExitRuleBroken;
        }
        play.sounds = player.sounds();
    }
    play.result = gameScene.outcome();

    out << (options.format == OutputFormat::Json ? PrintBoardJson(board, play) : PrintBoardText(board, play));
    return kExitSuccess;
}

}  // namespace Lumora::Tools::Sim
