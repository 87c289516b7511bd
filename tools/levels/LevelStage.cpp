/*
 * Keeps one headless host for many layouts and gives each a newly loaded scene and a new store.
 * LayOut comes first; LayOutAgain then resets the same board under another seed, with scene and
 * store left in place.
 */
#include "tools/levels/LevelStage.h"

#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/TilePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Store.h"

namespace Lumora::Tools::Levels {

namespace {

constexpr const char* kStageScene = "LevelStage";

}  // namespace

LevelStage::LevelStage() {
    Sim::PrepareSimHost(host_);
    host_.engine().RegisterScene(kStageScene, [] {});
}

LevelStage::~LevelStage() {
    // Members are destroyed after this body, so the engine lets go of the store while it still
    // exists.
    Engine::Store::Use(nullptr);
}

Sim::SimLevelScene LevelStage::LayOut(const std::string& file, int number, std::uint64_t seed) {
    host_.engine().LoadSceneNow(kStageScene);
    auto store = std::make_unique<Engine::MemoryStore>();
    Engine::Store::Use(store.get());
    // This frees the previous store, so the engine must already have been switched to the new one.
    store_ = std::move(store);
    // The first levels' tutorials are behind the player, or their pieces would wait for the overlay.
    Game::Common::GameEnums::ShowHelp.Set(Game::Common::kLastTutorialLevel);
    Sim::SimLevelSource source;
    source.levelFile = file;
    source.levelNumber = number;
    source.seed = seed;
    return Sim::BuildSimLevelScene(source);
}

bool LevelStage::LayOutAgain(Game::Common::GameBoard& board, std::uint64_t seed) {
    // Seeded before the reset, so that what the reset draws follows from this seed.
    Engine::Random::InitState(seed);
    return board.ResetLevelData();
}

}  // namespace Lumora::Tools::Levels
