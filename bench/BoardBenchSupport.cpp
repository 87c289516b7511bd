/*
 * Sets up a board without a window for the benchmarks, pointing the process-wide resource root,
 * log sink and random state at fixed values. The destructor puts back the earlier root and clears
 * the sink, but leaves the random state as it is.
 */
#include "bench/BoardBenchSupport.h"

#include "game/common/BoardTemplates.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace Lumora::Bench {

BoardScene::BoardScene() : previousRoot_(Engine::Resources::Root()) {
    Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
    Engine::Log::SetSink([](Engine::LogLevel level, std::string_view) {});
    // A fixed seed, so random draws repeat from run to run.
    Engine::Random::InitState(1);
    Game::Common::RegisterBoardTemplates(host_.engine());
    parts_ = Game::Scenes::BuildBoardAssembly();
    parts_.board->InitializeObjectPools();
}

BoardScene::~BoardScene() {
    Engine::Log::SetSink({});
    Engine::Resources::SetRoot(previousRoot_);
}

bool BoardScene::Load(const std::string& levelFile) {
    board().levelFile = levelFile;
    return board().LoadLevel();
}

std::string ShippedLevel(int number) {
    return std::string(LUMORA_SOURCE_DIR) + "/resources/Levels/" + std::to_string(number) + ".json";
}

}  // namespace Lumora::Bench
