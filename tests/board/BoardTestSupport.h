#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ObjectPool.h"
#include "game/common/GameBoard.h"
#include "game/scenes/BoardAssembly.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Tests {

// A level record as JSON from rows of cell codes, the notation lumora-sim prints: "R" "G" "B" "O" "P"
// "Y" candies, suffix h/v/w for striped and wrapped, "*" colour bomb, "M" "C" "U" blockers, "c" "m"
// collectables, "." a cell without a piece, "#" a hole, "?" a random candy; "/H" "/I" "/s" "/S" add an
// element. `overrides` replaces top-level fields (goals, availableColors, limit, ...).
nlohmann::json LevelJson(const std::vector<std::string>& rows,
                         const nlohmann::json& overrides = nlohmann::json::object());

// Positions of the copies of a pool that are out (active).
std::vector<Engine::Vec3> ActivePositions(const Core::ObjectPool* pool);

// A headless level scene with its board, pools filled, reading the shipped configuration.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Game::Common::GameBoard& board() { return *scene_.board; }
    const Game::Scenes::BoardAssembly& scene() const { return scene_; }
    Platform::HeadlessHost& host() { return host_; }

    // Writes the record to a file of its own and returns the path.
    std::string WriteLevel(const std::string& text);
    // Lays the level out as a level start does; fails the test when it does not load.
    void Load(const nlohmann::json& level);
    void LoadRows(const std::vector<std::string>& rows,
                  const nlohmann::json& overrides = nlohmann::json::object()) {
        Load(LevelJson(rows, overrides));
    }
    // The board's rows in the same notation.
    std::vector<std::string> Rows();

private:
    Platform::HeadlessHost host_;
    Game::Scenes::BoardAssembly scene_;
    std::string previousRoot_;
    Engine::Log::Sink previousLog_;
    std::vector<std::string> files_;
};

}  // namespace Lumora::Tests
