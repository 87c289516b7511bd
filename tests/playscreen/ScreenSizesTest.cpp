// The level scene on the phone and tablet sizes the configuration tunes: the heads-up display stays
// on the screen at its edges and the board stays between its top bar and its booster row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Tests {
namespace {

using nlohmann::json;

struct Span {
    double top = 1e9;
    double bottom = -1e9;
    double left = 1e9;
    double right = -1e9;
};

Span SpanOf(const json& rect) {
    const double x = rect["x"];
    const double y = rect["y"];
    return {y, y + rect["height"].get<double>(), x, x + rect["width"].get<double>()};
}

// The cells the candies of the board stand in, over every active piece of the pools.
void AddPieces(const json& node, Span& span) {
    if (node["activeInHierarchy"].get<bool>() && node.contains("rect") && !node["rect"].is_null() &&
        node["path"].get<std::string>().starts_with("TilePool/") && node.contains("sprite") &&
        !node["sprite"].is_null()) {
        const Span piece = SpanOf(node["rect"]);
        span = {std::min(span.top, piece.top), std::max(span.bottom, piece.bottom),
                std::min(span.left, piece.left), std::max(span.right, piece.right)};
    }
    for (const json& child : node["children"]) AddPieces(child, span);
}

using ScreenSizes = Testing::ProgramTest;

TEST_F(ScreenSizes, TheDisplayAndTheBoardFitEveryTunedAspect) {
    // One size per aspect the configuration names: 16:9, 20:9, 10:16 and 4:3.
    for (const char* size : {"720x1280", "720x1600", "800x1280", "768x1024"}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Run(std::string("--scene GameScene --level 1 --seconds 2 --size ") + size +
                      " --dump-scene " + PathArg("dump.json")),
                  0)
            << Output();
        const json dump = Dump("dump.json");
        // Reference coordinates: the whole screen is 1080 x 1920, whatever its pixels.
        const Span top = SpanOf(Object(dump, "Canvas/GameUICanvas/TopBar")["rect"]);
        const Span boosters = SpanOf(Object(dump, "Canvas/GameUICanvas/BoosterRow")["rect"]);
        for (const Span& bar : {top, boosters}) {
            EXPECT_GE(bar.top, 0);
            EXPECT_LE(bar.bottom, 1920);
            EXPECT_GE(bar.left, 0);
            EXPECT_LE(bar.right, 1080);
        }
        // Each bar keeps to its edge of the screen, however tall: none floats inside it.
        EXPECT_LE(top.top, 40) << "the top bar lies at the top of the screen";
        EXPECT_GE(boosters.bottom, 1880) << "the booster row lies at the bottom of the screen";
        Span board;
        for (const json& root : dump["objects"]) AddPieces(root, board);
        ASSERT_LT(board.top, board.bottom) << "no piece on the board";
        EXPECT_GE(board.top, top.bottom);
        EXPECT_LE(board.bottom, boosters.top);
        EXPECT_GE(board.left, 0);
        EXPECT_LE(board.right, 1080);
    }
}

}  // namespace
}  // namespace Lumora::Tests
