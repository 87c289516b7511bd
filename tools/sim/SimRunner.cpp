/*
 * Turns a set of run options into an exit status. RunSim picks the settings, a replay's or the
 * command line's, and installs a progress store before Play creates the host. Play then opens a
 * replay session, which has to exist before the level is laid out, and either hands over to
 * autoplay or plays the listed actions one by one. A failing step returns its own status at once.
 * The store closes after Play has returned and can change only a success into a failure.
 */
#include "tools/sim/SimRunner.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common/BoardInvariants.h"
#include "game/common/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "tools/sim/AutoPlayer.h"
#include "tools/sim/BoardPrinter.h"
#include "tools/sim/MovePlayer.h"
#include "tools/sim/SimLevelScene.h"
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimSceneDump.h"
#include "tools/sim/ToolRuntime.h"

namespace Lumora::Tools::Sim {

namespace {

// Used only by the flush in Close, when the run is over and a pause no longer holds up play.
constexpr std::chrono::milliseconds kLastLockWait(2000);

// The progress store of one run: the store file in the data folder when one is given, else memory
// holding `startValues` (a replay's), so a run never touches the player's own data unless asked to.
class ProgressStore {
public:
    // An empty `dataDir` leaves `file_` null, and Close and Snapshot go by that null to tell which
    // store is in use.
    ProgressStore(const std::string& dataDir, const std::vector<Platform::ReplayStoreEntry>& startValues) {
        if (!dataDir.empty()) {
            file_ = Platform::SqliteStore::Open(
                Platform::DataFolder::StoreFilePath(Platform::DataFolder::Resolve(dataDir)));
        } else {
            Platform::RestoreStore(startValues, memory_);
        }
        // The cast gives both arms of the conditional one type. The engine is handed the address
        // of a store this object owns, so the object must stay in place while the run lasts, hence
        // no copying.
        Engine::Store::Use(file_ ? static_cast<Engine::KeyValueStore*>(file_.get()) : &memory_);
    }
    // The body runs before the members are destroyed, so the engine lets go of the pointer while
    // the store behind it still exists.
    ~ProgressStore() { Engine::Store::Use(nullptr); }
    // The run's exit status once its writes have had their last chance to land.
    int Close(int status, std::ostream& err) const {
        if (!file_) return status;
        // No frame waits any more, so a lock another process holds gets a longer while to clear.
        if (file_->IsWritable() && file_->Flush(kLastLockWait)) return status;
        // Reached when the file is not writable, in which case the wait is skipped altogether, or
        // when the flush failed within its wait.
        err << "lumora-sim: progress was not saved to " << file_->FilePath()
            << (file_->IsWritable() ? "" : " (it cannot be written)")
            << "; the level lines give what it holds\n";
        // An earlier failure outranks the lost progress: a run that ended with 4 still returns 4,
        // while 0 becomes 6.
        return status == kExitSuccess ? kExitProgressNotSaved : status;
    }
    std::vector<Platform::ReplayStoreEntry> Snapshot() const {
        return file_ ? Platform::SnapshotStore(*file_) : Platform::SnapshotStore(memory_);
    }
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

private:
    Engine::MemoryStore memory_;
    std::unique_ptr<Platform::SqliteStore> file_;
};

// The scene dump and the replay's verdict, once the run is over.
int FinishRun(const SimOptions& options, SimReplaySession* replaySession, const std::string& replayFile,
              std::ostream& err) {
    // The dump goes first so that a replay that diverged still leaves one to look at. If it cannot
    // be written, the divergence is not looked up.
    if (!options.dumpSceneFile.empty() && !WriteSimSceneDump(options.dumpSceneFile)) return kExitFileFailure;
    if (replaySession) {
        if (const std::string divergence = replaySession->Divergence(); !divergence.empty()) {
            err << "lumora-sim: " << replayFile << ": " << divergence << "\n";
            return kExitReplayDiverged;
        }
    }
    return kExitSuccess;
}

// Plays the run the options describe on the store in use; gives its exit status.
int Play(const SimOptions& options, const SimOptions& commandLine, std::optional<SimReplay>& replay,
         const std::vector<Platform::ReplayStoreEntry>& startValues, std::ostream& out, std::ostream& err) {
    // Declared before the session, so that on every return the session is destroyed first, while
    // the host it was made with still exists.
    Platform::HeadlessHost host;
    std::unique_ptr<SimReplaySession> replaySession;
    if (replay) {
        // Only the recorded file is moved out. `options` refers to the settings beside it in the
        // same struct and stays usable, and RunSim has already filled the store from the header.
        replaySession = SimReplaySession::Check(host, std::move(replay->replay));
    } else if (!options.recordFile.empty()) {
        std::string error;
        replaySession = SimReplaySession::Record(host, options, startValues, error);
        if (!replaySession) {
            err << "lumora-sim: cannot record the replay " << options.recordFile << ": " << error << "\n";
            return kExitFileFailure;
        }
    } else {
        replaySession = SimReplaySession::Pin(host, options);
    }
    // Autoplay takes the whole run: the actions and the board printout below are not reached, and
    // the dump and verdict follow only on success.
    if (options.autoplayLevels > 0) {
        const int status = RunAutoplay(host, options, out, err);
        return status != kExitSuccess ? status
                                      : FinishRun(options, replaySession.get(), commandLine.replayFile, err);
    }
    // The board logs why a load failed, naming the file and the place in it.
    const SimLevelScene scene = SetUpSimLevelScene(host, options);
    // Has to come before the assembly's pointers are dereferenced below.
    if (!scene.loaded) return kExitLoadFailure;
    Game::Common::GameBoard& board = *scene.assembly.board;
    Game::Scenes::GameScene& gameScene = *scene.assembly.gameScene;

    PlayState play;
    // Without actions the game is not started, and the board is printed as it was set up.
    if (!options.actions.empty()) {
        MovePlayer player(host, board, gameScene);
        // All actions are checked before the first is played, so a bad third one ends the run with
        // nothing moved and no half-played board.
        for (std::size_t i = 0; i < options.actions.size(); ++i) {
            if (const std::string problem = player.CheckCells(options.actions[i]); !problem.empty()) {
                err << "lumora-sim: " << Describe(static_cast<int>(i) + 1, options.actions[i]) << ": "
                    << problem << "\n";
                return kExitUsage;
            }
        }
        // Only the last move may stop before its board settles.
        std::size_t lastMove = options.actions.size();
        // `lastMove` starts one past the end, meaning no move at all. With a move and then an idle
        // it becomes 0, and 0 + 1 is not 2, so the move settles before the idle. With two moves it
        // becomes 1, and 1 + 1 == 2 lets the second stop early. With no move the sum exceeds the
        // size and everything settles.
        for (std::size_t i = 0; i < options.actions.size(); ++i) {
            if (options.actions[i].kind == SimAction::Kind::Move) lastMove = i;
        }
        const bool lastIsMove = lastMove + 1 == options.actions.size();
        gameScene.StartGame();
        for (std::size_t i = 0; i < options.actions.size(); ++i) {
            const SimAction& action = options.actions[i];
            const int number = static_cast<int>(i) + 1;
            const StopAfter stop = i == lastMove && lastIsMove ? options.stopAfter : StopAfter::Settle;
            // Fresh for each action, so an idle is judged below by a default outcome and not by
            // that of the move before it.
            PlayedMove played;
            bool rested = true;
            if (action.kind == SimAction::Kind::Idle) {
                IdleResult idle;
                rested = player.Idle(action.idleSeconds, idle);
                // A later idle replaces an earlier one, whereas moves pile up in order.
                play.idle = std::move(idle);
            } else {
                rested = action.kind == SimAction::Kind::Move ? player.Play(action.move, stop, played)
                                                              : player.PlayBooster(action, played);
                play.moves.push_back(played);
                play.sounds = player.sounds();
            }
            // Returns before the printout and FinishRun, so a board that keeps moving gives
            // neither a printed board nor a scene dump.
            if (!rested) {
                err << "lumora-sim: " << Describe(number, action)
                    << ": the board did not come to rest within " << MovePlayer::kMaxSettleSeconds << " s\n";
                return kExitRuleBroken;
            }
            // A set-up board may wait for its first refill; only a move that ran is followed by a settle.
            if (stop != StopAfter::Settle || !SettlesBoard(played.outcome)) continue;
            const std::vector<std::string> broken = Game::Common::CheckBoardInvariants(board);
            // Every broken rule is written before the run stops, and it stops at the first action
            // that broke one, so the message names the action to look into.
            for (const std::string& rule : broken) {
                err << "lumora-sim: after " << Describe(number, action) << ": " << rule << "\n";
            }
            if (!broken.empty()) return kExitRuleBroken;
        }
    }
    play.result = gameScene.outcome();

    // Printed ahead of the final checks, so the board is there even when the dump fails or the
    // replay diverged.
    out << (options.format == OutputFormat::Json ? PrintBoardJson(board, play) : PrintBoardText(board, play));
    return FinishRun(options, replaySession.get(), commandLine.replayFile, err);
}

}  // namespace

int RunSim(const SimOptions& commandLine, const std::string& resourceRoot, std::ostream& out,
           std::ostream& err) {
    // Made first and so destroyed last: it covers the reading of the replay as well as the store's
    // closing.
    const QuietLog log("lumora-sim", err);
    std::optional<SimReplay> replay;
    if (!commandLine.replayFile.empty()) {
        std::string error;
        replay = ReadSimReplay(commandLine.replayFile, error);
        if (!replay) {
            err << "lumora-sim: " << commandLine.replayFile << ": " << error << "\n";
            return kExitUsage;
        }
        // A file cut off inside a line is the more exact finding and is tested first. Both cases
        // only warn, and the run goes on.
        if (replay->replay.cutLine > 0) {
            err << "lumora-sim: " << commandLine.replayFile << " was cut off inside line "
                << replay->replay.cutLine
                << " (by a crash or a full disk); its input is checked up to its last whole line\n";
        } else if (!replay->replay.complete) {
            err << "lumora-sim: " << commandLine.replayFile
                << " has no end line (its run was cut off); its input is checked as far as it goes\n";
        }
        // The dump file belongs to this invocation, so it overwrites the replay's even when empty.
        // The other settings stay the replay's.
        replay->options.dumpSceneFile = commandLine.dumpSceneFile;
    }
    // May refer into `replay`, which therefore has to stay in place until Play has returned.
    const SimOptions& options = replay ? replay->options : commandLine;
    Engine::Resources::SetRoot(resourceRoot);
    const ProgressStore store(
        options.dataDir, replay ? replay->replay.header.store : std::vector<Platform::ReplayStoreEntry>{});
    // The snapshot is an argument, so it is taken before Play can change a value. Play's host and
    // session are gone by the time Close flushes, so a recording is already ended by then.
    return store.Close(Play(options, commandLine, replay, store.Snapshot(), out, err), err);
}

}  // namespace Lumora::Tools::Sim
