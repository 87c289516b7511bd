#include "tools/sim/SimRunner.h"

#include "game/common/BoardAssembly.h"
#include "game/common/BoardTemplates.h"
#include "game/common/GameBoard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/headless/HeadlessHost.h"
#include "tools/sim/BoardPrinter.h"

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

}  // namespace

int RunSim(const SimOptions& options, const std::string& resourceRoot, std::ostream& out, std::ostream& err) {
    QuietLog log(err);
    Engine::Resources::SetRoot(resourceRoot);
    Platform::HeadlessHost host;
    Game::Common::RegisterBoardTemplates(host.engine());
    const Game::Common::BoardAssembly scene = Game::Common::BuildBoardAssembly();
    Game::Common::GameBoard& board = *scene.board;
    board.levelFile = options.levelFile;
    board.configFile = options.configFile;

    Engine::Random::InitState(options.seed);
    board.InitializeObjectPools();
    // The board logs why a load failed, naming the file and the place in it.
    if (!board.LoadLevel()) return kExitLoadFailure;

    out << (options.format == OutputFormat::Json ? PrintBoardJson(board) : PrintBoardText(board));
    return kExitSuccess;
}

}  // namespace Lumora::Tools::Sim
