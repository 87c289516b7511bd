#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/CoreTemplates.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/locale/Localization.h"
#include "services/RewardScreens.h"

namespace Lumora::Testing {

// The reward pages on a headless host over a store in memory, with the shipped words and a wall clock
// the test sets.
class RewardScreensTest : public ::testing::Test {
protected:
    static Engine::DateTime Start() { return Engine::DateTime::FromCivil(2026, 6, 1, 10, 0, 0); }

    void SetUp() override {
        Engine::Store::Use(&store);
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Platform::Locale::LoadFromResources();
        Engine::Clock::SetUtcOffsetSeconds(0);
        Engine::Clock::SetUtcNow(Start());
        Core::RegisterCoreTemplates();
        Services::RegisterRewardScreens(host.engine());
    }
    void TearDown() override {
        Engine::Clock::UseSystemClock();
        Engine::Resources::SetRoot(previousRoot);
        Engine::Store::Use(nullptr);
    }

    // A page as a scene places it: under a canvas, switched off until shown.
    Engine::GameObject& Place(std::string_view page) {
        Engine::GameObject* placed = Engine::Instantiate(page, canvas());
        EXPECT_NE(placed, nullptr);
        return *placed;
    }
    Engine::GameObject* canvas() {
        if (!canvas_) {
            canvas_ = &Engine::CreateGameObject("Canvas");
            canvas_->AddComponent<Engine::Canvas>();
        }
        return canvas_;
    }

    Platform::HeadlessHost host;
    Engine::MemoryStore store;
    std::string previousRoot;
    Engine::GameObject* canvas_ = nullptr;
};

}  // namespace Lumora::Testing
