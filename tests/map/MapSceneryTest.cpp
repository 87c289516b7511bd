// The map's scenery follows the campaign's stretches of ten levels as the play screen's backdrop
// does: ponds beside the levels played by the lake, trees beside those played in the forest.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Tests {
namespace {

using nlohmann::json;

double MiddleY(const json& object) {
    return object["rect"]["y"].get<double>() + object["rect"]["height"].get<double>() / 2;
}

using MapScenery = Testing::ProgramTest;

TEST_F(MapScenery, PondsStandBesideTheLakeLevelsAndTreesBesideTheForestOnes) {
    ASSERT_EQ(Run("--scene LevelScene --seconds 1 --dump-scene " + PathArg("dump.json")), 0) << Output();
    const json dump = Dump("dump.json");
    const json& content = Object(dump, "Canvas/ScrollRect/ScrollView")["children"];
    std::vector<std::pair<int, double>> buttons;
    std::vector<const json*> scenery;
    for (const json& child : content) {
        const std::string name = child["name"];
        if (name.starts_with("LevelButton")) buttons.emplace_back(std::stoi(name.substr(11)), MiddleY(child));
        if (name == "Pond" || name == "Tree") scenery.push_back(&child);
    }
    ASSERT_GE(buttons.size(), 60u);
    int ponds = 0;
    for (const json* piece : scenery) {
        // The level a piece stands beside: the nearest button above it on the path.
        int level = 0;
        double nearest = 1e9;
        for (const auto& [number, y] : buttons) {
            const double above = MiddleY(*piece) - y;
            if (above >= 0 && above < nearest) {
                nearest = above;
                level = number;
            }
        }
        if (level == 0) continue;  // above the last level
        const bool lake = level > 10 && (level / 10) % 2 == 1;
        SCOPED_TRACE("beside level " + std::to_string(level));
        EXPECT_EQ((*piece)["name"], lake ? "Pond" : "Tree");
        ponds += (*piece)["name"] == "Pond" ? 1 : 0;
    }
    EXPECT_GT(ponds, 0);
}

}  // namespace
}  // namespace Lumora::Tests
