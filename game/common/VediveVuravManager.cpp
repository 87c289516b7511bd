#include "game/common/VediveVuravManager.h"

#include "core/AdjustCanvasToResolution.h"
#include "core/FileUtils.h"
#include "game/common/CoinsSystem.h"
#include "game/common/Level.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Common {

void VediveVuravManager::Awake() {
    // A copy still finishes its set-up; it only touches its own fields and keys already present.
    const bool registered = instance == nullptr;
    if (registered) {
        instance = this;
    } else {
        Engine::Destroy(gameObject());
    }
    Engine::DontDestroyOnLoad(gameObject());
    livesSystem = gameObject().GetComponent<LivesSystem>();
    coinsSystem = gameObject().GetComponent<CoinsSystem>();
    if (registered) LivesSystem::instance = livesSystem;
    LoadConfiguration();
    WriteFirstRunDefaults();
    // Canvases made from now on take their scaling for this screen from the configuration.
    if (registered && gameConfigLoaded) {
        Core::AdjustCanvasToResolution::SetScalingSource(
            [this](int width, int height) { return gameConfig.GetCanvasScalingMatch(width, height); });
    }
}

void VediveVuravManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    Core::AdjustCanvasToResolution::SetScalingSource({});
}

void VediveVuravManager::LoadConfiguration() {
    auto result = Core::FileUtils::LoadJsonFile<GameConfiguration>(GameConfiguration::ResourcePath);
    if (!result) {
        Engine::Log::Error("Game configuration not loaded, running without lives or coin rules: " +
                           result.Error());
        return;
    }
    gameConfig = std::move(result).Value();
    gameConfigLoaded = true;
}

void VediveVuravManager::WriteFirstRunDefaults() const {
    // Seeding from a missing configuration would store 0 lives for good; leave it to a later run.
    if (gameConfigLoaded) {
        if (!LivesKeys::NumLives.Exists()) LivesKeys::NumLives.Set(gameConfig.maxLives);
        if (!LivesKeys::NumCoins.Exists()) LivesKeys::NumCoins.Set(gameConfig.initialCoins);
    }
    if (!SoundKeys::SoundEnabled.Exists()) SoundKeys::SoundEnabled.Set(1);
    if (!SoundKeys::MusicEnabled.Exists()) SoundKeys::MusicEnabled.Set(1);
}

void VediveVuravManager::ResetProgress() {
    lastSelectedLevel = 0;
    // Whole or not at all: a crash must not leave stars on levels the reset has locked again.
    const Engine::Store::Batch batch;
    LevelKeys::NextLevel.Set(0);
    // Every level of the campaign, and never fewer than the first thirty: a star left on a later
    // level would show again once the player reaches it anew.
    for (int level = 1;
         level <= LevelKeys::kResetLevelCount || Engine::Resources::Exists(Level::ResourcePath(level));
         ++level) {
        LevelKeys::LevelStars(level).Delete();
    }
}

}  // namespace Lumora::Game::Common
