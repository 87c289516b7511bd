#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/common/GameManagerTemplates.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::ProgressTests {

// A headless engine with the manager's template, a fresh in-memory store and a fixed wall clock.
class ProgressTest : public ::testing::Test {
protected:
    static inline const Engine::DateTime kStartUtc = Engine::DateTime::FromCivil(2026, 3, 14, 9, 30, 0);

    ProgressTest() {
        Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
        Engine::Store::Use(&store);
        Engine::Clock::SetUtcNow(kStartUtc);
        Engine::Clock::SetUtcOffsetSeconds(0);
        Game::Common::RegisterGameManagerTemplates(host.engine());
    }
    ~ProgressTest() override {
        Engine::Store::Use(nullptr);
        Engine::Clock::UseSystemClock();
        Engine::Resources::SetRoot(previousRoot_);
    }

    // Creates the manager as a Loader would, then runs its first frame (where lives are restored).
    // Rules given here replace the shipped ones before anything reads them.
    Game::Common::VediveVuravManager& StartManager(int maxLives = 5, int timeToNextLife = 1800) {
        Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName);
        Game::Common::VediveVuravManager& manager = *Game::Common::VediveVuravManager::instance;
        manager.gameConfig.maxLives = maxLives;
        manager.gameConfig.timeToNextLife = timeToNextLife;
        host.Step();
        return manager;
    }

    std::string previousRoot_ = Engine::Resources::Root();
    Engine::MemoryStore store;
    Platform::HeadlessHost host;
};

}  // namespace Lumora::ProgressTests
