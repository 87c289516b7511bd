/*
 * Runs the game's map in the test process on a headless host, with a throwaway store, a fixed
 * screen size and a fixed time. SetUp installs the store before it creates the host and registers
 * the game, and TearDown takes things down the other way round and resets process-wide state for
 * the next test. A test seeds the store, calls OpenMap, and then alternates Run and Tap with
 * lookups by object name. Lookups read the live scene, so pointers from them should not be kept
 * across another OpenMap.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AlertPopup.h"
#include "core/CoreTemplates.h"
#include "game/GameModule.h"
#include "game/common/LivesSystem.h"
#include "game/common/Loader.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/StartGamePopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/LevelAvatar.h"
#include "game/ui/LevelButton.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/store/SqliteStore.h"

namespace Lumora::Testing {

// The map in this process, on a real store in a folder of its own and a pinned wall clock, for what a
// player cannot set from outside: coming back from a level just won, and a countdown to the second.
class LevelMapInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests running at the same time out of
        // each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("lumora-mapin-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an interrupted run could have the same
        // name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Engine::Screen::SetSize(540, 960);
        Engine::Clock::SetUtcNow(Engine::DateTime::FromCivil(2026, 3, 14, 9, 30, 0));
        store = Platform::SqliteStore::Open((dir / "store.db").string());
        // A fatal failure here makes GoogleTest skip the test body; TearDown still runs, so it has
        // to cope with a host that was never made.
        ASSERT_TRUE(store);
        // Passes a plain pointer while the fixture stays the owner, so the store must be unhooked
        // before it is destroyed.
        Engine::Store::Use(store.get());
        // Today's daily bonus was given, so only what a test sets up opens by itself.
        Game::Common::DailyBonusKeys::DateLastPlayed.Set(Engine::Clock::Now());
        host = std::make_unique<Platform::HeadlessHost>();
        Core::RegisterCoreTemplates();
        Game::RegisterGameModule(host->engine());
    }

    void TearDown() override {
        // The host goes first, while the store is still installed, so anything the scene does as
        // it is destroyed still finds a store.
        host.reset();
        Engine::Store::Use(nullptr);
        store.reset();
        Engine::Clock::UseSystemClock();
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Engine::Screen::SetSize(1080, 1920);
        Engine::Input::SetFrame({});
        // These statics outlive the host; a win left set here would make the next test's map offer
        // a level.
        Game::Popups::WinPopup::fromLevelComplete = false;
        Game::UI::LevelButton::levelNum = 0;
        Game::Scenes::LevelScene::boosterToUnlock = 0;
        // Comes last, after the store in this folder has been closed.
        std::filesystem::remove_all(dir);
    }

    // Loads the map as the scene transition does; `comingBack` runs once the game manager exists,
    // before the map's first frame.
    void OpenMap(const std::function<void(Game::Common::VediveVuravManager&)>& comingBack = {}) {
        host->engine().LoadSceneNow("LevelScene");
        // An empty callback is skipped, and so is one for which no manager exists.
        if (comingBack && Game::Common::VediveVuravManager::instance)
            comingBack(*Game::Common::VediveVuravManager::instance);
    }
    void Run(double seconds) { host->RunFor(seconds); }

    Engine::GameObject* Object(const std::string& name) { return host->engine().Find(name); }
    // A missing object, or one without a text, reads as "<missing>", so a comparison fails with a
    // readable value instead of following a null pointer.
    std::string TextOf(const std::string& name) {
        Engine::GameObject* object = Object(name);
        auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
    // Gives an empty list when no popup is open and also when there is no LevelScene at all.
    std::vector<std::string> OpenPopups() {
        std::vector<std::string> names;
        if (Game::Scenes::LevelScene* scene = Game::Scenes::LevelScene::instance.get()) {
            for (Engine::GameObject* popup : scene->OpenPopups()) names.push_back(popup->name);
        }
        return names;
    }
    // Presses and releases at the middle of the object's rectangle in two separate frames, so a
    // tap also advances the game by two steps. A missing object ends only this helper with a
    // failure; the calling test goes on.
    void Tap(const std::string& name) {
        Engine::GameObject* object = Object(name);
        ASSERT_TRUE(object) << name;
        const Engine::Vec2 at = object->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        Engine::InputFrame press;
        press.pointerDown = press.pointerHeld = true;
        press.pointerPosition = at;
        host->QueueInput(press);
        host->Step();
        Engine::InputFrame release;
        release.pointerUp = true;
        release.pointerPosition = at;
        host->QueueInput(release);
        host->Step();
    }
    // The booster notice, hidden or not.
    static Engine::GameObject* Notice() {
        // Null without a map scene, so callers check the pointer before they ask for its state.
        Game::Scenes::LevelScene* scene = Game::Scenes::LevelScene::instance.get();
        return scene ? scene->unlockBoosterPopup.get() : nullptr;
    }
    // The object must exist. The position is relative to its parent, so it compares only with
    // objects placed in the same parent.
    Engine::Vec3 PlaceOf(const std::string& name) { return Object(name)->transform().localPosition(); }

    std::filesystem::path dir;
    std::unique_ptr<Platform::SqliteStore> store;
    // Declared after the store, so even without TearDown it would be destroyed before it.
    std::unique_ptr<Platform::HeadlessHost> host;
};

}  // namespace Lumora::Testing
