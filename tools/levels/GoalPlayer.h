#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>

#include "game/common/LevelEnums.h"
#include "tools/levels/UsableMoves.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Levels {

// A player that plays for the level's goals: of the moves the board takes it prefers those that
// advance an unmet goal (candies of a wanted colour, elements under the line, blockers beside it,
// pieces from under a collectable), then those that make a special candy or fire one, then lines low
// on the board, where a fall sets off more. A little randomness keeps two plays of a level apart; its
// own generator, seeded per play, makes a seed replay the play.
class GoalPlayer {
public:
    explicit GoalPlayer(std::uint64_t seed);

    // The move to make on a board at rest; nothing when the board takes none.
    std::optional<Sim::CellMove> ChooseMove(const Game::Common::GameBoard& board);

    // What the unmet goals ask of a move.
    struct Wants {
        std::set<Game::Common::CandyColor> colors;
        std::set<Game::Common::ElementType> elements;
        std::set<Game::Common::SpecialBlockType> blocks;
        bool collectables = false;
    };
    static Wants WantsOf(const Game::Common::GameBoard& board);
    // How much the move is worth to a player with these wants, before any randomness.
    static double Value(const Game::Common::GameBoard& board, const UsableMove& move, const Wants& wants);

private:
    // The standard distributions differ between libraries; these draws are the same everywhere.
    double Uniform() { return static_cast<double>(generator_() >> 11) * 0x1.0p-53; }
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(generator_() % count); }

    std::mt19937_64 generator_;
};

}  // namespace Lumora::Tools::Levels
