#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Game::Common {
class Level;
}

namespace Lumora::Tools::Levels {

class LevelStage;

// One thing that makes a level (or the campaign around it) broken: which check found it, by a short
// stable name ("colours", "goal", "refill", ...), and what a designer needs to know to mend it.
struct LevelFault {
    std::string check;
    std::string message;
};

// What the record alone tells: colours, cell list, limit, stars, goals that cannot be met, cells
// that can never be refilled, collectables with no way down, boosters offered before the map
// announces them. `number` is the level's number by its file name, 0 when the file has none.
std::vector<LevelFault> CheckLevelRecord(const Game::Common::Level& level, int number);

// The record is whole enough for the board to lay it out: a start-move trial makes sense.
bool CanBeLaidOut(const std::vector<LevelFault>& faults);

// A level file's text as far as it goes before the board: JSON, the board's size, the record's
// conversion. Appends the fault and returns false when the text is no level.
bool CheckLevelText(std::string_view text, std::vector<LevelFault>& faults);

// How many starts of a level are tried for a move, each with its own seed (1 to this).
inline constexpr int kStartTrials = 8;

// Lays the level file out as a level start does, once per seed: a start without any move would
// greet the player with a regeneration. The board's own refusal to lay the level out is a fault too.
void CheckStartMoves(LevelStage& stage, const std::string& file, int number, std::vector<LevelFault>& faults);

}  // namespace Lumora::Tools::Levels
