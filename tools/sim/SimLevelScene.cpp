#include "tools/sim/SimLevelScene.h"

#include "core/CoreTemplates.h"
#include "game/common/BoardTemplates.h"
#include "game/common/GameBoard.h"
#include "game/common/ProgressKeys.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Tools::Sim {

void PrepareSimHost(Platform::HeadlessHost& host) {
    host.SetSkipQuietFrames(true);
    // The sound manager plays the board's effects, so the moves' sounds can be told.
    Core::RegisterCoreTemplates();
    Engine::Instantiate(Core::kSoundManagerTemplate);
    Game::Common::RegisterBoardTemplates(host.engine());
    Game::Popups::RegisterRegenLevelPopup(host.engine());
}

SimLevelScene BuildSimLevelScene(const SimLevelSource& source) {
    SimLevelScene scene{Game::Scenes::BuildBoardAssembly()};
    Game::Common::GameBoard& board = *scene.assembly.board;
    // The board tells of a regeneration by a popup on the scene's canvas.
    Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    scene.assembly.gameScene->canvas = &canvas;
    board.levelFile = source.levelFile;
    board.levelNumber = source.levelNumber;
    board.configFile = source.configFile;

    for (const auto& [type, count] : source.stock) Game::Common::BoosterKeys::NumBoosters(type).Set(count);
    if (source.seed) Engine::Random::InitState(*source.seed);
    board.InitializeObjectPools();
    // The two steps of the board's LoadLevel, apart, so a caller can tell which file failed.
    scene.configurationLoaded = board.LoadConfiguration();
    scene.loaded = scene.configurationLoaded && board.ResetLevelData();
    return scene;
}

SimLevelScene SetUpSimLevelScene(Platform::HeadlessHost& host, const SimOptions& options) {
    PrepareSimHost(host);
    return BuildSimLevelScene({options.levelFile, 0, options.configFile, options.stock, options.seed});
}

}  // namespace Lumora::Tools::Sim
