#pragma once

#include <vector>

#include "game/common/Match.h"

namespace Lumora::Game::Common {

class GameBoard;

// Scans the whole board for one family of matches. Detectors hold no state; they read the board's
// grid, never the pieces' own coordinates.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    virtual std::vector<Match> DetectMatches(const GameBoard& board) const = 0;
};

// Every maximal run of three or more in a row, row by row from the top, left to right.
class HorizontalMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

// Every maximal run of three or more in a column, column by column from the left, top to bottom.
class VerticalMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

// T shapes of five or more, by anchor (rows from the top, then columns) and pattern. Anchors in the
// last two columns are never tested.
class TshapedMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

// L shapes of five or more, in the same order and with the same blind columns as the T detector.
class LshapedMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

}  // namespace Lumora::Game::Common
