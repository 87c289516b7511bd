#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/scenes/GameScene.h"
#include "game/ui/GameUi.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {

// The popups the scene asked for so far, in order.
inline std::vector<std::string> PopupPaths(const Game::Scenes::GameScene& scene) {
    std::vector<std::string> paths;
    for (const auto& request : scene.popupRequests()) paths.push_back(request.path);
    return paths;
}

// Seconds from `since` to the request of the popup `path`; -1 when it was not asked for.
inline double PopupDelay(const Game::Scenes::GameScene& scene, std::string_view path, double since) {
    for (const auto& request : scene.popupRequests()) {
        if (request.path == path) return request.time - since;
    }
    return -1;
}

// A level scene with a progress store of its own.
class EndGameTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Engine::Store::Use(&store);
    }
    void TearDown() override {
        Engine::Store::Use(nullptr);
        BoardTest::TearDown();
    }

    Game::Scenes::GameScene& gameScene() { return current_ ? *current_ : *scene().gameScene; }
    // A new scene controller for the board, for the next case of a table.
    void UseFreshScene() {
        auto& fresh = Engine::CreateGameObject("GameScene").AddComponent<Game::Scenes::GameScene>();
        fresh.SetGameBoard(&board());
        current_ = &fresh;
    }

    std::vector<std::string> Popups() { return PopupPaths(gameScene()); }
    double PopupDelay(std::string_view path, double since) {
        return Tests::PopupDelay(gameScene(), path, since);
    }

    static double Now() { return Engine::Time::time(); }

    Engine::MemoryStore store;

private:
    Engine::Ref<Game::Scenes::GameScene> current_;
};

// A goal of reaching `score` points.
inline nlohmann::json ReachScore(int score) {
    return {{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", score}};
}

}  // namespace Lumora::Tests
