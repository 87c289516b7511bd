/*
 * Finds faults in a level by reading its text, its record and its starting board, in that order of
 * depth. CheckLevelText refuses boards that are too large before they are loaded, CheckLevelRecord
 * compares the loaded fields with one another and with what the board can supply, and
 * CheckStartMoves lays the board out to look for a first move. Layout answers questions about
 * single cells and columns; CountSupply sums them into a Supply, against which CheckGoals measures
 * each goal. Faults are appended to the caller's list, and the names of their checks also steer
 * which later checks run.
 */
#include "tools/levels/LevelChecks.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/common/BoosterAnnouncements.h"
#include "game/common/GameBoard.h"
#include "game/common/Level.h"
#include "tools/levels/LevelStage.h"
#include "tools/levels/UsableMoves.h"

namespace Lumora::Tools::Levels {

namespace {

using namespace Game::Common;

struct Cell {
    int x = 0;
    int y = 0;
};

std::string CellText(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// What the designer placed, cell by cell, read once for every check.
class Layout {
public:
    // Keeps a reference to the level, which must outlive the layout.
    explicit Layout(const Level& level) : level_(level) {}

    // Tiles are stored row by row: on a board 9 wide, cell 2,3 is entry 2 + 3 * 9 = 29. An index
    // past the list gives null, but x must stay within the width, or the index would land in
    // another row.
    const LevelTile* At(int x, int y) const {
        const std::size_t index = static_cast<std::size_t>(x) +
                                  static_cast<std::size_t>(y) * static_cast<std::size_t>(level_.width);
        return index < level_.tiles.size() ? level_.tiles[index].get() : nullptr;
    }
    // A null tile fails the cast, so an empty entry is not a hole; it is no block either, and
    // therefore counts as playable.
    bool IsHole(int x, int y) const { return dynamic_cast<const HoleTile*>(At(x, y)) != nullptr; }
    std::optional<SpecialBlockType> Block(int x, int y) const {
        const auto* block = dynamic_cast<const SpecialBlockTile*>(At(x, y));
        return block ? std::optional(block->type) : std::nullopt;
    }
    bool IsUnbreakable(int x, int y) const { return Block(x, y) == SpecialBlockType::Unbreakable; }
    // A cell that can ever hold a piece that moves: not a hole and not an unbreakable block.
    bool IsPlayable(int x, int y) const { return !IsHole(x, y) && !IsUnbreakable(x, y); }

    // Blocks stop falls and refill; only an unbreakable one stays for good. The first unbreakable
    // block of the column with a playable cell below it, or -1.
    int HangingUnbreakableRow(int x) const {
        // In a column of nine rows with unbreakable blocks at rows 2 and 8 and playable cells
        // between them, the answer is 2. With the block at row 8 alone the answer is -1, because
        // nothing lies below it to be cut off.
        for (int y = 0; y < level_.height; ++y) {
            if (!IsUnbreakable(x, y)) continue;
            for (int below = y + 1; below < level_.height; ++below) {
                if (IsPlayable(x, below)) return y;
            }
        }
        return -1;
    }
    bool ColumnHasPlayableCell(int x) const {
        for (int y = 0; y < level_.height; ++y) {
            if (IsPlayable(x, y)) return true;
        }
        return false;
    }

    int width() const { return level_.width; }
    int height() const { return level_.height; }

private:
    const Level& level_;
};

bool HasColor(const Level& level, CandyColor color) {
    return std::ranges::find(level.availableColors, color) != level.availableColors.end();
}

// The index counts from 0, the name from 1, so the first goal reads "goal 1".
std::string GoalName(std::size_t index, const Goal& goal) {
    return "goal " + std::to_string(index + 1) + " (" + goal.ToString() + ")";
}

void Add(std::vector<LevelFault>& faults, std::string check, std::string message) {
    faults.push_back({std::move(check), std::move(message)});
}

void CheckColours(const Level& level, std::vector<LevelFault>& faults) {
    // The set drops repeats: a list with one colour twice and another once holds two distinct
    // colours and is reported.
    const std::set<CandyColor> distinct(level.availableColors.begin(), level.availableColors.end());
    if (distinct.size() >= 3) return;
    std::string names;
    for (const CandyColor color : distinct)
        names += (names.empty() ? "" : ", ") + std::string(ToString(color));
    Add(faults, "colours",
        "availableColors holds " + std::to_string(distinct.size()) + " distinct colour" +
            (distinct.size() == 1 ? "" : "s") + (names.empty() ? "" : " (" + names + ")") +
            "; random candies need at least three");
}

void CheckCellCount(const Level& level, std::vector<LevelFault>& faults) {
    // Widened before the multiplication, so two large sides cannot overflow an int.
    const auto cells = static_cast<long long>(level.width) * level.height;
    // Sides below one are reported alone; comparing the tile list with a cell count of zero or
    // less would say nothing useful.
    if (level.width < 1 || level.height < 1) {
        Add(faults, "size",
            "the board is " + std::to_string(level.width) + " x " + std::to_string(level.height) +
                " cells; it needs at least one column and one row");
        return;
    }
    if (static_cast<long long>(level.tiles.size()) == cells) return;
    Add(faults, "tiles",
        "tiles has " + std::to_string(level.tiles.size()) + " entries but the " +
            std::to_string(level.width) + " x " + std::to_string(level.height) + " board has " +
            std::to_string(cells) + " cells" +
            (static_cast<long long>(level.tiles.size()) > cells ? " (the rest would be ignored)" : ""));
}

void CheckLimitAndStars(const Level& level, std::vector<LevelFault>& faults) {
    if (level.limit < 1) {
        Add(faults, "limit",
            "the limit is " + std::to_string(level.limit) +
                (level.limitType == LimitType::Time ? " seconds" : " moves") +
                "; the level would be over at once");
    }
    // Equal thresholds pass: 100, 100, 300 is accepted, while 300, 200, 400 is not. Checking the
    // first for a negative value is enough, as the others may not lie below it.
    if (level.score1 < 0 || level.score1 > level.score2 || level.score2 > level.score3) {
        Add(faults, "stars",
            "the star thresholds " + std::to_string(level.score1) + ", " + std::to_string(level.score2) +
                ", " + std::to_string(level.score3) + " must not fall from one star to three");
    }
    if (level.collectableChance < 0 || level.collectableChance > 100) {
        Add(faults, "chance",
            "collectableChance is " + std::to_string(level.collectableChance) +
                "; it is a percentage, 0 to 100");
    }
}

void CheckBoosters(const Level& level, int number, std::vector<LevelFault>& faults) {
    // The number from the file name wins over the id; the id serves when the file gives no number
    // above 0.
    const int levelNumber = number > 0 ? number : level.id;
    ForEachEnum<BoosterType>([&](BoosterType booster) {
        const auto entry = level.availableBoosters.find(booster);
        // A booster has to be listed even if it is not offered. The return leaves the lambda for
        // this booster only, so the remaining ones are still checked.
        if (entry == level.availableBoosters.end()) {
            Add(faults, "boosters",
                "availableBoosters does not list " + std::string(ToString(booster)) +
                    "; the booster bar reads all four");
            return;
        }
        const int announced = AnnouncementLevel(booster);
        // A booster listed as not offered passes at any level, and one offered at exactly its
        // announcement level passes too.
        if (entry->second && levelNumber < announced) {
            Add(faults, "boosters",
                "offers " + std::string(ToString(booster)) + " at level " + std::to_string(levelNumber) +
                    "; the map announces it at level " + std::to_string(announced));
        }
    });
}

// Cells below an unbreakable block: nothing falls past it and refill stops above it.
void CheckRefill(const Layout& layout, std::vector<LevelFault>& faults) {
    // Gathers the columns into one text, so a level gets at most one refill fault. With nine rows,
    // an unbreakable block at 4,5 and playable cells under it, the part for that column reads "4,6
    // 4,7 4,8 below the unbreakable block at 4,5".
    std::string columns;
    for (int x = 0; x < layout.width(); ++x) {
        const int blocker = layout.HangingUnbreakableRow(x);
        if (blocker < 0) continue;
        std::string cells;
        // Starts under the topmost block that cuts cells off, so cells beneath a second such block
        // are listed here as well.
        for (int y = blocker + 1; y < layout.height(); ++y) {
            if (layout.IsPlayable(x, y)) cells += (cells.empty() ? "" : " ") + CellText(x, y);
        }
        columns +=
            (columns.empty() ? "" : "; ") + cells + " below the unbreakable block at " + CellText(x, blocker);
    }
    if (!columns.empty()) Add(faults, "refill", "cells that can never be refilled: " + columns);
}

// How many of each thing the board can ever give up, as the goals count them.
struct Supply {
    // Includes special candies that have a colour, as well as plain ones.
    std::map<CandyColor, int> placedCandies;
    std::map<ElementType, int> elements;
    // Counts blocks of each type, unbreakable ones too, so a goal for those needs its own test.
    std::map<SpecialBlockType, int> blocks;
    // Placed collectables that can reach the bottom, and those that cannot.
    std::map<CollectableType, int> collectablesDown;
    // Ready-made text, the type and its cell, which CheckGoals puts at the front of its message.
    std::vector<std::string> stuckCollectables;
    // Some column takes refilled collectables all the way down.
    bool refillLeadsDown = false;
};

// Walks the board column by column, because whether a piece can fall depends on the unbreakable
// blocks of its own column, found once before its rows are read.
Supply CountSupply(const Layout& layout) {
    Supply supply;
    for (int x = 0; x < layout.width(); ++x) {
        const int hanging = layout.HangingUnbreakableRow(x);
        // One column with a playable cell and no block hanging over playable cells is enough to
        // set this for the whole board.
        if (hanging < 0 && layout.ColumnHasPlayableCell(x)) supply.refillLeadsDown = true;
        for (int y = 0; y < layout.height(); ++y) {
            const LevelTile* tile = layout.At(x, y);
            if (!tile || layout.IsHole(x, y)) continue;
            if (const auto block = layout.Block(x, y)) ++supply.blocks[*block];
            // An element under an unbreakable block is never reached: nothing there ever explodes.
            if (!layout.IsUnbreakable(x, y) && tile->elementType != ElementType::None) {
                // Two strong and three weak syrups give 2 for the strong type and 2 + 3 = 5 for
                // the weak one.
                ++supply.elements[tile->elementType];
                // Strong syrup thins to weak syrup, which counts again when it goes.
                if (tile->elementType == ElementType::Syrup2) ++supply.elements[ElementType::Syrup1];
            }
            if (const auto* candy = dynamic_cast<const CandyTile*>(tile)) {
                // Types without a colour are left out, since a colour goal could not count them.
                if (const auto color = ColorOf(candy->type)) ++supply.placedCandies[*color];
            } else if (const auto* special = dynamic_cast<const SpecialCandyTile*>(tile)) {
                if (const auto color = ColorOf(special->type)) ++supply.placedCandies[*color];
            } else if (const auto* collectable = dynamic_cast<const CollectableTile*>(tile)) {
                // The block holds up a collectable that lies above it, at a smaller y: with the
                // block at row 5, a collectable at row 3 is stuck.
                if (hanging >= 0 && hanging > y) {
                    supply.stuckCollectables.push_back(std::string(ToString(collectable->type)) + " at " +
                                                       CellText(x, y));
                } else {
                    ++supply.collectablesDown[collectable->type];
                }
            }
        }
    }
    return supply;
}

// Looks up without inserting, which lets it read const maps; a key that was not counted gives 0.
int Count(const auto& counts, const auto& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// Tests each goal against the most the board could supply, not against what a player is likely to
// reach. Passing therefore shows that these counts do not rule the goal out, not that the level
// can be won within its limit.
void CheckGoals(const Level& level, const Supply& supply, std::vector<LevelFault>& faults) {
    if (level.goals.empty())
        Add(faults, "goal", "the level has no goals: it would be won at its first settle");
    for (std::size_t i = 0; i < level.goals.size(); ++i) {
        const Goal& goal = *level.goals[i];
        const std::string name = GoalName(i, goal);
        // Adds the fault under this goal's name. The reference it captures is to this turn's name,
        // so it is used only inside the loop body.
        const auto unmet = [&](const std::string& why) {
            std::string message = name + " cannot be met: ";
            Add(faults, "goal", message.append(why));
        };
        // Reports an amount below one and answers false, so the caller moves on and does not also
        // compare it with the supply, which would always suffice.
        const auto askedFor = [&](int amount) {
            if (amount >= 1) return true;
            Add(faults, "goal", name + " asks for nothing");
            return false;
        };
        if (const auto* score = dynamic_cast<const ReachScoreGoal*>(&goal)) {
            if (score->score < 1) Add(faults, "goal", name + " asks for nothing");
        } else if (const auto* candies = dynamic_cast<const CollectCandyGoal*>(&goal)) {
            // A colour in availableColors keeps arriving with the refill, so it needs no count.
            // For any other colour the placed candies are the whole supply: 5 placed for a goal of
            // 8 is a fault.
            if (!askedFor(candies->amount) || HasColor(level, candies->candyType)) continue;
            const int placed = Count(supply.placedCandies, candies->candyType);
            if (placed < candies->amount) {
                unmet(std::string(ToString(candies->candyType)) +
                      " is not in availableColors and the board places " + std::to_string(placed));
            }
        } else if (const auto* elements = dynamic_cast<const CollectElementGoal*>(&goal)) {
            // An element goal of type None is treated as having a supply of 0, so it is reported
            // as one that cannot be met.
            if (!askedFor(elements->amount)) continue;
            const int held = elements->elementType == ElementType::None
                                 ? 0
                                 : Count(supply.elements, elements->elementType);
            if (held < elements->amount) {
                unmet("the board holds " + std::to_string(held) + " " +
                      std::string(ToString(elements->elementType)) + " that can be broken");
            }
        } else if (const auto* blocks = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
            if (!askedFor(blocks->amount)) continue;
            const int held = Count(supply.blocks, blocks->specialBlockType);
            // Tested before the amounts: the supply counts unbreakable blocks as well, so a board
            // holding enough of them would otherwise pass.
            if (blocks->specialBlockType == SpecialBlockType::Unbreakable) {
                // One chocolate satisfies a goal of 10, whereas nine marshmallows for a goal of 10
                // are a fault.
                unmet("unbreakable blocks are never destroyed");
            } else if (blocks->specialBlockType == SpecialBlockType::Chocolate ? held == 0
                                                                               : held < blocks->amount) {
                // Chocolate spreads, so any chocolate may grow to the amount; marshmallow never comes back.
                unmet("the board holds " + std::to_string(held) + " " +
                      std::string(ToString(blocks->specialBlockType)));
            }
        } else if (const auto* collectables = dynamic_cast<const CollectCollectableGoal*>(&goal)) {
            if (!askedFor(collectables->amount)) continue;
            const int down = Count(supply.collectablesDown, collectables->collectableType);
            // Either enough placed collectables that can come down or one open column for new ones
            // meets the goal.
            if (down >= collectables->amount || supply.refillLeadsDown) continue;
            unmet("only " + std::to_string(down) + " " +
                  std::string(ToString(collectables->collectableType)) +
                  " can reach the bottom and no column brings new ones down");
        } else if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) {
            if (Count(supply.blocks, SpecialBlockType::Chocolate) == 0) unmet("the board holds no chocolate");
        }
    }
    // Reported whether or not a goal asks for that collectable, and once for each one stuck.
    for (const std::string& stuck : supply.stuckCollectables) {
        Add(faults, "collectables", stuck + " has no way to the bottom past the unbreakable block below it");
    }
}

}  // namespace

bool CheckLevelText(std::string_view text, std::vector<LevelFault>& faults) {
    // The size first and by itself: the loader refuses a huge board before reading its cells, and
    // the designer should hear that it is the size.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // Parsing without exceptions gives a discarded value for malformed text, which is not an
    // object. Such text passes here with true, leaving it to the loader to refuse it with its own
    // message.
    if (json.is_object()) {
        // A side that is missing or not an integer reads as 0 and passes the limit below, so this
        // check speaks up about boards that are too large and nothing else.
        const auto side = [&](const char* key) {
            const auto found = json.find(key);
            return found != json.end() && found->is_number_integer() ? found->get<long long>() : 0LL;
        };
        const long long width = side("width");
        const long long height = side("height");
        // One side over the limit is enough. A side equal to kMaxSide is still allowed, and sides
        // below one are left to CheckCellCount.
        if (width > Level::kMaxSide || height > Level::kMaxSide) {
            Add(faults, "size",
                "the board is " + std::to_string(width) + " x " + std::to_string(height) +
                    " cells; the game loads boards of at most " + std::to_string(Level::kMaxSide) + " x " +
                    std::to_string(Level::kMaxSide));
            return false;
        }
    }
    return true;
}

// Collects as many faults as it can in one pass, so the designer need not mend them one at a time.
// A number of 0 or less means the file name gives none, and the id is then not compared.
std::vector<LevelFault> CheckLevelRecord(const Level& level, int number) {
    std::vector<LevelFault> faults;
    if (number > 0 && level.id != number) {
        Add(faults, "id",
            "id is " + std::to_string(level.id) + " but the file is level " + std::to_string(number) +
                "'s; the map and the progress go by the id");
    }
    CheckCellCount(level, faults);
    CheckColours(level, faults);
    CheckLimitAndStars(level, faults);
    CheckBoosters(level, number, faults);
    // The cell checks read the list as the board would: only a list of the board's size means anything.
    const bool cellsRead = std::none_of(faults.begin(), faults.end(), [](const LevelFault& fault) {
        return fault.check == "size" || fault.check == "tiles";
    });
    // With a wrong size or tile count, a cell's index could point at another cell's tile or at
    // none, and the refill and goal faults would mislead.
    if (!cellsRead) return faults;
    const Layout layout(level);
    CheckRefill(layout, faults);
    CheckGoals(level, CountSupply(layout), faults);
    return faults;
}

// Goes by the names given to the checks, so a check renamed where it is added must be renamed here
// too. Faults such as "goal", "stars" or "limit" do not keep the board from being laid out.
bool CanBeLaidOut(const std::vector<LevelFault>& faults) {
    return std::none_of(faults.begin(), faults.end(), [](const LevelFault& fault) {
        return fault.check == "file" || fault.check == "size" || fault.check == "tiles" ||
               fault.check == "colours";
    });
}

// Lays the level out with seeds 1 to kStartTrials and reports those whose first board has no
// usable move. All such seeds share one fault, so two bad starts read "seeds 3, 7".
void CheckStartMoves(LevelStage& stage, const std::string& file, int number,
                     std::vector<LevelFault>& faults) {
    std::string seeds;
    int without = 0;
    const Sim::SimLevelScene scene = stage.LayOut(file, number, 1);
    // The fault is named "configuration" when the game's settings did not load, so the level is
    // not blamed for it. The board has to exist even after a failed load, because the reason is
    // read from it.
    if (!scene.loaded) {
        Add(faults, scene.configurationLoaded ? "file" : "configuration",
            "the board does not lay it out: " + scene.assembly.board->loadError);
        return;
    }
    // Refers into the scene, which must stay alive through the trials; the layouts after the first
    // reuse this same board.
    GameBoard& board = *scene.assembly.board;
    for (int seed = 1; seed <= kStartTrials; ++seed) {
        // A restart lays the same board out afresh, much as a new scene would and at a fraction of the cost.
        if (seed > 1 && !stage.LayOutAgain(board, static_cast<std::uint64_t>(seed))) break;
        // Seed 1 is judged on the board from the first layout, later seeds on the one just laid
        // out again.
        if (!UsableMoves(board).empty()) continue;
        ++without;
        seeds += (seeds.empty() ? "" : ", ") + std::to_string(seed);
    }
    if (without == 0) return;
    Add(faults, "moves",
        "no possible move at the start with " + std::string(without == 1 ? "seed " : "seeds ") + seeds +
            " (of 1 to " + std::to_string(kStartTrials) +
            "); the player would first see the board regenerate");
}

}  // namespace Lumora::Tools::Levels
