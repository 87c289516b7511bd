#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/EnumNames.h"
#include "game/common/Goal.h"
#include "game/common/LevelEnums.h"
#include "game/common/LevelTile.h"
#include "tools/sim/MoveList.h"

// Turns any bytes into a level a designer could ship and a short game on it: every byte string decodes
// (past the end every byte reads as 0, which gives a 9 x 9 board of random candies with one goal), and
// the same bytes always decode the same way. Fields sit at fixed places so that a mutation of one byte
// changes one thing: the header, three goal slots, two bytes per cell, then the actions.
namespace Lumora::Fuzz::Moves {

using Game::Common::BoosterType;
using Game::Common::CandyColor;
using Game::Common::ElementType;
using Tools::Sim::Cell;
using Tools::Sim::SimAction;

inline constexpr int kMaxBoardSide = 10;
inline constexpr int kMaxGoals = 3;
inline constexpr std::size_t kMaxActions = 12;
// Long enough for the idle hint (5 s) and the regeneration 2 s after it; longer waits only burn time.
inline constexpr double kMaxIdleSeconds = 8;
inline constexpr int kMaxStock = 3;

// Reads the input front to back; past its end every byte is 0.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }
    // A number from 0 to count - 1.
    int Below(int count) { return Byte() % count; }
    std::uint64_t Word() {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word = word << 8 | Byte();
        return word;
    }
    bool Exhausted() const { return next_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// One thing the player does. A move may instead be picked from the swaps the board offers when it is
// played, so that games get past the first few moves that blind drags rarely find.
struct FuzzAction {
    SimAction action;
    // Which of the board's possible swaps to play (modulo their count, the low bit choosing which of
    // the two pieces is dragged); the move itself when the board offers none.
    std::optional<std::uint8_t> possibleSwap;
};

struct MovesInput {
    // A level file in the shipped format.
    std::string levelJson;
    int width = 0;
    int height = 0;
    // Every cell starts with a piece or is a hole, so the laid-out board already holds the rest rules.
    bool startsFull = true;
    std::uint64_t seed = 0;
    std::map<BoosterType, int> stock;
    std::vector<FuzzAction> actions;
};

namespace Detail {

using Json = nlohmann::ordered_json;

template <class Enum>
std::string Name(Enum value) {
    return std::string(Game::Common::EnumInfo<Enum>::names.at(static_cast<std::size_t>(value)));
}

// A record of a list whose declared type differs: the "$type" marker goes first.
template <class Record>
Json Typed() {
    Json record = Json::object();
    record["$type"] = std::string(Record::TypeName);
    return record;
}

// Zero bytes give the five colours from Blue to Red; fewer than three picked are made up from Blue on.
inline std::vector<CandyColor> DecodeColors(std::uint8_t byte) {
    constexpr int kColorCount = 6;
    constexpr int kMinColors = 3;
    const int mask = (byte ^ 0x1F) & 0x3F;
    std::array<bool, kColorCount> chosen{};
    int count = 0;
    for (int c = 0; c < kColorCount; ++c) {
        chosen[static_cast<std::size_t>(c)] = (mask >> c & 1) != 0;
        count += chosen[static_cast<std::size_t>(c)] ? 1 : 0;
    }
    for (int c = 0; c < kColorCount && count < kMinColors; ++c) {
        if (!chosen[static_cast<std::size_t>(c)]) {
            chosen[static_cast<std::size_t>(c)] = true;
            ++count;
        }
    }
    std::vector<CandyColor> colors;
    for (int c = 0; c < kColorCount; ++c) {
        if (chosen[static_cast<std::size_t>(c)]) colors.push_back(static_cast<CandyColor>(c));
    }
    return colors;
}

inline Json DecodeGoal(std::uint8_t kind, std::uint8_t detail, std::uint8_t amountByte,
                       const std::vector<CandyColor>& colors) {
    using namespace Game::Common;
    constexpr int kScoreStep = 100;
    constexpr int kMaxAmount = 30;
    // Owed collectables enter the board one refill at a time; a few keep the game short.
    constexpr int kMaxCollectables = 6;
    const int amount = 1 + amountByte % kMaxAmount;
    switch (kind % 6) {
        case 0: {
            Json goal = Typed<ReachScoreGoal>();
            goal["score"] = kScoreStep * (1 + amountByte % 50);
            return goal;
        }
        case 1: {
            Json goal = Typed<CollectCandyGoal>();
            goal["candyType"] = Name(colors[detail % colors.size()]);
            goal["amount"] = amount;
            return goal;
        }
        case 2: {
            Json goal = Typed<CollectElementGoal>();
            goal["elementType"] = Name(static_cast<ElementType>(1 + detail % 4));
            goal["amount"] = amount;
            return goal;
        }
        case 3: {
            Json goal = Typed<CollectSpecialBlockGoal>();
            goal["specialBlockType"] = Name(static_cast<SpecialBlockType>(detail % 3));
            goal["amount"] = amount;
            return goal;
        }
        case 4: {
            Json goal = Typed<CollectCollectableGoal>();
            goal["collectableType"] = Name(static_cast<CollectableType>(detail % 2));
            goal["amount"] = 1 + amountByte % kMaxCollectables;
            return goal;
        }
        default: {
            Json goal = Typed<DestroyAllChocolateGoal>();
            goal["completed"] = false;
            return goal;
        }
    }
}

inline Json SpecialCandy(Game::Common::SpecialCandyType type, ElementType element) {
    Json cell = Typed<Game::Common::SpecialCandyTile>();
    cell["elementType"] = Name(element);
    cell["type"] = Name(type);
    return cell;
}

// Two bytes: the kind of cell and its element, then the colour or type it needs. Random candies come
// up most, so that boards have moves.
inline Json DecodeCell(std::uint8_t kindByte, std::uint8_t detail, const std::vector<CandyColor>& colors,
                       bool& startsEmpty) {
    using namespace Game::Common;
    constexpr std::array<ElementType, 8> kElements = {
        ElementType::None,   ElementType::Honey, ElementType::Ice,  ElementType::Syrup1,
        ElementType::Syrup2, ElementType::None,  ElementType::None, ElementType::None};
    // Special candy values count colours from these: horizontal stripes from 0.
    constexpr int kVerticalStriped = 6;
    constexpr int kWrapped = 12;
    const int color = static_cast<int>(colors[detail % colors.size()]);
    const ElementType element = kElements[static_cast<std::size_t>(kindByte >> 4 & 7)];
    Json cell;
    startsEmpty = false;
    switch (kindByte % 16) {
        case 7:
            cell = Typed<CandyTile>();
            cell["elementType"] = Name(element);
            cell["type"] = Name(static_cast<CandyType>(color));
            return cell;
        case 8:
            return SpecialCandy(static_cast<SpecialCandyType>(color), element);
        case 9:
            return SpecialCandy(static_cast<SpecialCandyType>(kVerticalStriped + color), element);
        case 10:
            return SpecialCandy(static_cast<SpecialCandyType>(kWrapped + color), element);
        case 11:
            return SpecialCandy(SpecialCandyType::ColorBomb, element);
        case 12:
            cell = Typed<SpecialBlockTile>();
            cell["elementType"] = Name(element);
            cell["type"] = Name(static_cast<SpecialBlockType>(detail % 3));
            return cell;
        case 13:
            cell = Typed<CollectableTile>();
            cell["elementType"] = Name(element);
            cell["type"] = Name(static_cast<CollectableType>(detail % 2));
            return cell;
        case 14:
            // A hole is no part of the board: nothing lies in it.
            cell = Typed<HoleTile>();
            cell["elementType"] = Name(ElementType::None);
            return cell;
        case 15:
            // A bare cell, waiting for the first refill; no "$type" as it is the list's own type.
            startsEmpty = true;
            cell = Json::object();
            cell["elementType"] = Name(element);
            return cell;
        default:
            cell = Typed<CandyTile>();
            cell["elementType"] = Name(element);
            cell["type"] = Name(CandyType::RandomCandy);
            return cell;
    }
}

inline Cell DecodeCellPosition(FuzzBytes& bytes, int width, int height) {
    const int x = bytes.Below(width);
    return {x, bytes.Below(height)};
}

// A neighbour in one of four directions; one off the board turns back the other way.
inline Cell Neighbour(Cell from, std::uint8_t direction, int width, int height) {
    constexpr std::array<Cell, 4> kSteps = {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}};
    const Cell step = kSteps[direction % 4];
    Cell to{from.x + step.x, from.y + step.y};
    if (to.x < 0 || to.x >= width || to.y < 0 || to.y >= height) to = {from.x - step.x, from.y - step.y};
    to.x = std::clamp(to.x, 0, width - 1);
    to.y = std::clamp(to.y, 0, height - 1);
    return to;
}

inline FuzzAction DecodeAction(FuzzBytes& bytes, int width, int height) {
    constexpr std::array<BoosterType, 3> kTapBoosters = {BoosterType::Lollipop, BoosterType::Bomb,
                                                         BoosterType::ColorBomb};
    constexpr double kIdleStep = 0.5;
    FuzzAction fuzzed;
    SimAction& action = fuzzed.action;
    const int kind = bytes.Below(10);
    if (kind == 9) {
        action.kind = SimAction::Kind::Idle;
        action.idleSeconds = kIdleStep * bytes.Below(static_cast<int>(kMaxIdleSeconds / kIdleStep) + 1);
        return fuzzed;
    }
    if (kind >= 3 && kind <= 5) {
        fuzzed.possibleSwap = bytes.Byte();
        return fuzzed;
    }
    action.move.from = DecodeCellPosition(bytes, width, height);
    if (kind == 7) {
        action.kind = SimAction::Kind::Booster;
        action.booster = kTapBoosters[static_cast<std::size_t>(bytes.Below(3))];
        action.move.to = action.move.from;
        return fuzzed;
    }
    action.kind = kind == 8 ? SimAction::Kind::Switch : SimAction::Kind::Move;
    // Most drags go to a neighbour; some anywhere, which the board must refuse.
    const std::uint8_t target = bytes.Byte();
    action.move.to = kind == 6 || target >= 0xC0 ? DecodeCellPosition(bytes, width, height)
                                                 : Neighbour(action.move.from, target, width, height);
    return fuzzed;
}

}  // namespace Detail

inline MovesInput DecodeMovesInput(const std::uint8_t* data, std::size_t size) {
    using namespace Game::Common;
    using Detail::Json;
    using Detail::Name;
    constexpr int kDefaultSideOffset = 8;
    constexpr int kMovesOffset = 19;
    constexpr int kMaxMoves = 20;
    constexpr int kTimeOffset = 50;
    constexpr int kTimeRange = 111;
    constexpr int kMinSeconds = 10;
    constexpr int kScoreStep = 100;
    // A won level saves its stars and score under its number.
    constexpr int kLevelNumbers = 10;
    FuzzBytes bytes(data, size);
    MovesInput input;

    // Header: size, colours, limit, options, thresholds, boosters, stock and seed.
    input.width = 1 + (bytes.Byte() + kDefaultSideOffset) % kMaxBoardSide;
    input.height = 1 + (bytes.Byte() + kDefaultSideOffset) % kMaxBoardSide;
    const std::vector<CandyColor> colors = Detail::DecodeColors(bytes.Byte());
    const std::uint8_t options = bytes.Byte();
    const bool timed = (options & 1) != 0;
    const std::uint8_t limitByte = bytes.Byte();
    Json level = Json::object();
    level["id"] = 1 + bytes.Below(kLevelNumbers);
    level["width"] = input.width;
    level["height"] = input.height;
    level["tiles"] = Json::array();
    level["limitType"] = Name(timed ? LimitType::Time : LimitType::Moves);
    level["limit"] = timed ? kMinSeconds + (limitByte + kTimeOffset) % kTimeRange
                           : 1 + (limitByte + kMovesOffset) % kMaxMoves;
    level["goals"] = Json::array();
    level["availableColors"] = Json::array();
    for (const CandyColor color : colors) level["availableColors"].push_back(Name(color));
    int threshold = 0;
    for (const char* key : {"score1", "score2", "score3"}) {
        threshold += kScoreStep * bytes.Below(50);
        level[key] = threshold;
    }
    level["awardSpecialCandies"] = (options & 2) != 0;
    level["awardedSpecialCandyType"] =
        Name((options & 4) != 0 ? AwardedSpecialCandyType::Wrapped : AwardedSpecialCandyType::Striped);
    level["collectableChance"] = bytes.Below(101);
    const int offered = bytes.Byte() ^ 0x0F;
    Json boosters = Json::object();
    for (int type = 0; type < 4; ++type)
        boosters[Name(static_cast<BoosterType>(type))] = (offered >> type & 1) != 0;
    level["availableBoosters"] = boosters;
    for (int type = 0; type < 4; ++type) {
        input.stock[static_cast<BoosterType>(type)] = (bytes.Byte() + 1) % (kMaxStock + 1);
    }
    input.seed = bytes.Word();

    // Goals: a count, then three slots whether used or not.
    const int goalCount = (bytes.Byte() + 1) % (kMaxGoals + 1);
    for (int slot = 0; slot < kMaxGoals; ++slot) {
        const std::uint8_t kind = bytes.Byte();
        const std::uint8_t detail = bytes.Byte();
        const std::uint8_t amount = bytes.Byte();
        if (slot < goalCount) level["goals"].push_back(Detail::DecodeGoal(kind, detail, amount, colors));
    }

    for (int cell = 0; cell < input.width * input.height; ++cell) {
        const std::uint8_t kind = bytes.Byte();
        bool startsEmpty = false;
        level["tiles"].push_back(Detail::DecodeCell(kind, bytes.Byte(), colors, startsEmpty));
        input.startsFull = input.startsFull && !startsEmpty;
    }
    input.levelJson = level.dump();

    while (!bytes.Exhausted() && input.actions.size() < kMaxActions) {
        input.actions.push_back(Detail::DecodeAction(bytes, input.width, input.height));
    }
    return input;
}

}  // namespace Lumora::Fuzz::Moves
