/*
 * Loads the configuration and the level, and lays the board out from pooled objects. LoadLevel
 * reads the configuration first, since the level's layout needs its zoom; ResetLevelData then
 * checks the level record, clears the old state, returns pooled objects and builds pieces,
 * background, elements and camera in that order. Each layout step uses what the one before left
 * behind: tile size, then cell positions, then the filled grid. CreateTile and its helpers also
 * make single pieces, with a runtime flag that lets collectables in.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "core/FileUtils.h"
#include "core/ObjectPool.h"
#include "game/common/BoardDisplay.h"
#include "game/common/BoosterButton.h"
#include "game/common/Collectable.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/PieceComponents.h"
#include "game/common/TilePool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"

namespace Lumora::Game::Common {

namespace {

// A record from a file on disk when `filePath` is set, else from the resource at `resourcePath`.
template <Core::JsonRecord T>
Core::LoadResult<T> LoadRecord(std::string_view resourcePath, const std::string& filePath) {
    if (filePath.empty()) return Core::FileUtils::LoadJsonFile<T>(resourcePath);
    return Core::FileUtils::LoadJsonFileFromDisk<T>(filePath);
}

constexpr int kHoneySortingOrder = -1;
constexpr int kIceSortingOrder = 1;
constexpr int kSyrupSortingOrder = -1;

// Pieces draw at 0: ice lies over the piece, honey and syrup under it.
int ElementSortingOrder(ElementType element) {
    switch (element) {
        case ElementType::Ice:
            return kIceSortingOrder;
        case ElementType::Honey:
            return kHoneySortingOrder;
        case ElementType::Syrup1:
        case ElementType::Syrup2:
            return kSyrupSortingOrder;
        case ElementType::None:
            break;
    }
    return 0;
}

void MoveTo(Tile& tile, Engine::Vec3 position) {
    tile.transform().SetPosition(position);
}

// Removes the first entry of `value`, if any, keeping the order of the rest.
template <class T>
void RemoveFirst(std::vector<T>& list, T value) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == value) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

void GameBoard::InitializeObjectPools() {
    const auto initialize = [](Core::ObjectPool& pool) { pool.Initialize(); };
    if (const TilePool* pieces = tilePool.get()) pieces->ForEachPool(initialize);
    if (const FxPool* effects = fxPool.get()) effects->ForEachPool(initialize);
}

// A failed configuration stops here, before the level is read or the board touched. In both cases
// loadError holds the reason.
bool GameBoard::LoadLevel() {
    return LoadConfiguration() && ResetLevelData();
}

bool GameBoard::LoadConfiguration() {
    std::string error;
    const std::string source = configFile.empty() ? std::string(GameConfiguration::ResourcePath) : configFile;
    const std::optional<std::string> text =
        configFile.empty() ? Engine::Resources::LoadText(GameConfiguration::ResourcePath,
                                                         GameConfiguration::kFileLimit, error)
                           : Engine::ReadBoundedFile(configFile, GameConfiguration::kFileLimit, error);
    // A text that could not be read becomes a failure with the source in front, so reading and
    // parsing errors leave through the same branch below.
    auto loaded = text ? GameConfiguration::FromSameJsonText(*text, source)
                       : Core::LoadResult<GameConfiguration>::Failure(source + ": " + error);
    if (!loaded) {
        loadError = loaded.Error();
        Engine::Log::Error(loadError);
        return false;
    }
    // Replaced only after a full load; on failure the earlier configuration stays in use.
    gameConfig = std::move(loaded).Value();
    return true;
}

// Checks what the layout takes for granted and, on failure, puts the reason in loadError. More
// tile entries than cells are accepted, fewer are not: a 9 x 9 level passes with 81 or 90 entries
// and fails with 80.
bool GameBoard::ValidateLevel(const Level& candidate, const std::string& source) {
    std::string problem;
    // Multiplied in 64 bits, as 100000 x 100000 would overflow an int.
    const auto cells = static_cast<std::int64_t>(candidate.width) * candidate.height;
    // Tested before the entry count, because two negative sides give a positive product: -3 x -3
    // is 9.
    if (candidate.width < 1 || candidate.height < 1) {
        problem = source + ": width and height must be at least 1, not " + std::to_string(candidate.width) +
                  " x " + std::to_string(candidate.height);
    } else if (static_cast<std::int64_t>(candidate.tiles.size()) < cells) {
        problem = source + ": tiles has " + std::to_string(candidate.tiles.size()) +
                  " entries but width x height is " + std::to_string(cells);
    } else if (candidate.availableColors.empty()) {
        // Caught here, not at the first refill, which would find no colour for a new candy.
        problem = source + ": availableColors is empty; random candies need colours to be drawn from";
    }
    if (problem.empty()) return true;
    loadError = problem;
    Engine::Log::Error(loadError);
    return false;
}

// Starts the level over, also after an earlier game on the same board. On false the previous level
// and its pieces are untouched and loadError says why; on true the board is filled and its
// possible swaps are known.
bool GameBoard::ResetLevelData() {
    // The record, whole and checked before anything on the board changes.
    const std::string source = levelFile.empty() ? Level::ResourcePath(SelectedLevelNumber()) : levelFile;
    auto loaded = LoadRecord<Level>(source, levelFile);
    if (!loaded) {
        loadError = loaded.Error();
        Engine::Log::Error(loadError);
        return false;
    }
    Level candidate = std::move(loaded).Value();
    if (!ValidateLevel(candidate, source)) return false;
    // From here on the old level is gone, and nothing below returns false.
    level = std::move(candidate);
    loadError.clear();
    if (showBoosters) showBoosters(level);

    // No hint survives a reset.
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    suggestedMatchRoutine = {};
    ClearSuggestedMatch();

    // Fresh per-cell lists.
    const auto cellCount = static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
    // The grid takes its new size first, since holes are marked by cell in that size.
    grid_.Reset(level.width, level.height);
    for (int index = 0; index < level.width * level.height; ++index) {
        if (dynamic_cast<const HoleTile*>(level.tiles[static_cast<std::size_t>(index)].get())) {
            grid_.SetHole(index % level.width, index / level.width);
        }
    }
    honeys.assign(cellCount, {});
    ices.assign(cellCount, {});
    syrups1.assign(cellCount, {});
    syrups2.assign(cellCount, {});

    // Collectables the goals still owe.
    eligibleCollectables.clear();
    for (const auto& goal : level.goals) {
        if (const auto* collect = dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
            // One entry for each piece owed: a goal of 3 adds its type three times. If the layout
            // places one, two remain for CreateTile to bring in during play. A negative amount
            // adds none.
            eligibleCollectables.insert(eligibleCollectables.end(),
                                        static_cast<std::size_t>(std::max(collect->amount, 0)),
                                        collect->collectableType);
        }
    }

    currentlyAwarding = false;
    consecutiveCascades = 0;
    currentLimit = level.limit;
    explodedChocolate = false;
    gameState.Reset();

    if (BoardDisplay* ui = gameUi.get()) {
        ui->SetLimitType(level.limitType);
        ui->SetLimit(level.limit);
        ui->SetGoals(level.goals, true);
        ui->InitializeProgressBar(level.score1, level.score2, level.score3);
    }
    UpdateScore(0);

    // Everything back to the pools, then laid out afresh.
    ReturnEveryPooledObject();
    tilePositions.clear();
    possibleSwaps.clear();

    // The order matters: LayOutPieces sets tileW and tileH, LayOutCellsAndBackground turns them
    // into tilePositions, LayOutElements places by those, and the swap search needs the filled
    // grid.
    LayOutPieces();
    LayOutCellsAndBackground();
    LayOutElements();
    FitCamera();
    possibleSwaps = DetectPossibleSwaps();
    return true;
}

void GameBoard::ReturnEveryPooledObject() {
    const auto reset = [](Core::ObjectPool& pool) { pool.Reset(); };
    if (const TilePool* pieces = tilePool.get()) pieces->ForEachPool(reset);
    if (const FxPool* effects = fxPool.get()) effects->ForEachPool(reset);
}

// Creates the level's pieces and enters them in the grid. The positions given here count from the
// top-left cell and are provisional; LayOutCellsAndBackground moves the pieces to their final
// places.
void GameBoard::LayOutPieces() {
    // Row by row from the top, so the cells left of and above a new random candy already hold theirs.
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            Tile* tile =
                CreateTileFromLevel(level.tiles[static_cast<std::size_t>(grid_.CellIndex(x, y))].get(), x, y);
            if (!tile) continue;
            // The tile size is the sprite's size times its world scale. A piece without a sprite
            // leaves the last measured size in force.
            if (const Engine::SpriteRenderer* sprite = tile->sprite()) {
                const Engine::Vec3 scale = tile->transform().lossyScale();
                tileW = sprite->size.x * scale.x;
                tileH = sprite->size.y * scale.y;
            }
            MoveTo(*tile, {static_cast<float>(x) * tileW, -static_cast<float>(y) * tileH, 0});
            if (tile->kind() == PieceKind::Collectable) {
                // A collectable laid out now is no longer owed, so a refill must not bring it
                // again.
                RemoveFirst(eligibleCollectables, static_cast<const Collectable*>(tile)->type);
            }
            // Entered at once, because CreateTile reads the grid to judge the next random candies.
            SetTile(tile, x, y);
        }
    }
}

void GameBoard::LayOutCellsAndBackground() {
    const float centreY = boardCenter ? boardCenter->transform().position().y : 0.0f;
    // Half the distance between the outer centres. With tileW 1 and 9 columns left is 4, so the
    // centres run from -4 to 4; rows do the same around boardCenter's height, going down as y
    // grows.
    const float left = tileW * static_cast<float>(level.width - 1) / 2;
    const float top = tileH * static_cast<float>(level.height - 1) / 2 + centreY;
    const TilePool* pieces = tilePool.get();
    tilePositions.reserve(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height));
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const Engine::Vec3 centre{static_cast<float>(x) * tileW - left,
                                      -static_cast<float>(y) * tileH + top, 0};
            if (Tile* tile = GetTile(x, y)) MoveTo(*tile, centre);
            // Added for holes too, before the skip below, so that a cell's index is also its index
            // in tilePositions.
            tilePositions.push_back(centre);
            if (IsHole(x, y) || !pieces) continue;
            // A checkerboard whose top-left cell is dark.
            Core::ObjectPool* squares =
                (x + y) % 2 == 0 ? pieces->darkBgTilePool.get() : pieces->lightBgTilePool.get();
            if (!squares) continue;
            if (Engine::GameObject* square = squares->GetObject()) square->transform().SetPosition(centre);
        }
    }
}

// Puts the object for each cell's honey, ice or syrup in place and files it under the cell's
// index, where DestroyElements looks for it.
void GameBoard::LayOutElements() {
    const TilePool* pieces = tilePool.get();
    if (!pieces) return;
    for (int index = 0; index < level.width * level.height; ++index) {
        const LevelTile* entry = level.tiles[static_cast<std::size_t>(index)].get();
        const ElementType element = entry ? entry->elementType : ElementType::None;
        Core::ObjectPool* pool = pieces->GetElementPool(element);
        if (!pool) continue;
        Engine::GameObject* object = pool->GetObject();
        if (!object) continue;
        object->transform().SetPosition(tilePositions[static_cast<std::size_t>(index)]);
        if (auto* sprite = object->GetComponent<Engine::SpriteRenderer>())
            sprite->sortingOrder = ElementSortingOrder(element);
        // The last branch takes whatever is left, so it counts on None having been given no pool
        // above.
        auto& list = element == ElementType::Honey    ? honeys
                     : element == ElementType::Ice    ? ices
                     : element == ElementType::Syrup1 ? syrups1
                                                      : syrups2;
        list[static_cast<std::size_t>(index)] = object;
    }
}

void GameBoard::FitCamera() {
    const float zoom = gameConfig.GetZoomLevel(Engine::Screen::width(), Engine::Screen::height());
    char line[48];
    std::snprintf(line, sizeof line, "zoomlevel_TOBU::%g", static_cast<double>(zoom));
    Engine::Log::Info(line);
    Engine::Camera* camera = Engine::Camera::main();
    // The width is a divisor below, so a screen without one leaves the camera as it is.
    if (!camera || Engine::Screen::width() <= 0) return;
    const float aspect =
        static_cast<float>(Engine::Screen::height()) / static_cast<float>(Engine::Screen::width());
    // Sized by the board's width, then turned into a height by the aspect. With tileW 1, 9
    // columns, zoom 1.2 and a 1080 x 1920 screen this is 8 * 1.2 * 1.78 * 0.5, about 8.5.
    camera->orthographicSize = tileW * static_cast<float>(level.width - 1) * zoom * aspect * 0.5f;
}

// Takes a piece from the pool and ties it to this board and cell. It does not enter the piece in
// the grid; the caller must do that with SetTile. A null pool gives null quietly, while a pool
// that yields no piece is logged.
Tile* GameBoard::TakePiece(Core::ObjectPool* pool, int x, int y) {
    if (!pool) return nullptr;
    Engine::GameObject* object = pool->GetObject();
    Tile* tile = object ? object->GetComponent<Tile>() : nullptr;
    if (!tile) {
        Engine::Log::Error("Pool '" + pool->gameObject().name + "' gave no board piece");
        return nullptr;
    }
    tile->board = this;
    tile->x = x;
    tile->y = y;
    return tile;
}

// Turns a level entry into a piece by its class. Null entries, holes and entries of other classes
// give null, which leaves the cell empty.
Tile* GameBoard::CreateTileFromLevel(const LevelTile* levelTile, int x, int y) {
    const TilePool* pieces = tilePool.get();
    if (!levelTile || !pieces) return nullptr;
    if (const auto* candy = dynamic_cast<const CandyTile*>(levelTile)) {
        const auto color = ColorOf(candy->type);
        // A candy type without a colour of its own means a random one. The false keeps
        // collectables out while the level is laid out.
        return color ? TakePiece(pieces->GetCandyPool(*color), x, y) : CreateTile(x, y, false);
    }
    if (const auto* special = dynamic_cast<const SpecialCandyTile*>(levelTile)) {
        // Blue stands in for types without a colour; a colour bomb is one case where the colour is
        // not used at all.
        const auto color = ColorOf(special->type).value_or(CandyColor::Blue);
        switch (KindOf(special->type)) {
            case SpecialCandyKind::HorizontalStriped:
                return TakePiece(pieces->GetStripedCandyPool(StripeDirection::Horizontal, color), x, y);
            case SpecialCandyKind::VerticalStriped:
                return TakePiece(pieces->GetStripedCandyPool(StripeDirection::Vertical, color), x, y);
            case SpecialCandyKind::Wrapped:
                return TakePiece(pieces->GetWrappedCandyPool(color), x, y);
            case SpecialCandyKind::ColorBomb:
                return TakePiece(pieces->colorBombCandyPool.get(), x, y);
        }
        return nullptr;
    }
    if (const auto* block = dynamic_cast<const SpecialBlockTile*>(levelTile)) {
        return TakePiece(pieces->GetSpecialBlockPool(block->type), x, y);
    }
    if (const auto* collectable = dynamic_cast<const CollectableTile*>(levelTile)) {
        return TakePiece(pieces->GetCollectablePool(collectable->type), x, y);
    }
    return nullptr;
}

// Makes a random candy that does not complete a line with the pieces to its left or above. With
// runtime set, it may bring an owed collectable instead. Null means there was no pool or no colour
// left.
Tile* GameBoard::CreateTile(int x, int y, bool runtime) {
    const TilePool* pieces = tilePool.get();
    if (!pieces) return nullptr;
    candidateColors_.assign(level.availableColors.begin(), level.availableColors.end());
    // A colour that would complete three with the two pieces to the left, or the two above, is out.
    const auto excludePairColor = [&](std::uint8_t near, std::uint8_t far) {
        // A candy's code is its colour's value, so it can be cast back. With two reds to the left
        // red is out; with red and blue there nothing is.
        if (BoardGrid::IsCandyCode(near) && near == far)
            RemoveFirst(candidateColors_, static_cast<CandyColor>(near));
    };
    if (grid_.Contains(x, y)) {
        excludePairColor(grid_.CodeAt(x - 1, y), grid_.CodeAt(x - 2, y));
        excludePairColor(grid_.CodeAt(x, y - 1), grid_.CodeAt(x, y - 2));
    }

    if (runtime && !eligibleCollectables.empty()) {
        const int roll = Engine::Random::Range(0, 100);
        // Less than or equal: a chance of 0 still lets one refill in a hundred bring a collectable.
        if (roll <= level.collectableChance) {
            const int pick = Engine::Random::Range(0, static_cast<int>(eligibleCollectables.size()));
            const CollectableType type = eligibleCollectables[static_cast<std::size_t>(pick)];
            // Taken off the list when drawn, so play brings no more collectables than the goals
            // still owe.
            eligibleCollectables.erase(eligibleCollectables.begin() + pick);
            return TakePiece(pieces->GetCollectablePool(type), x, y);
        }
    }

    // The two checks rule out at most two colours, so three different colours in the level always
    // leave one.
    if (candidateColors_.empty()) {
        Engine::Log::Warning("No colour is left for a candy at (" + std::to_string(x) + ", " +
                             std::to_string(y) + "); the level lists too few colours");
        return nullptr;
    }
    const int pick = Engine::Random::Range(0, static_cast<int>(candidateColors_.size()));
    return TakePiece(pieces->GetCandyPool(candidateColors_[static_cast<std::size_t>(pick)]), x, y);
}

// Decoration only: without a pool or a free object the burst is simply left out.
void GameBoard::CreateSpawnParticles(Engine::Vec2 position) {
    const FxPool* effects = fxPool.get();
    Core::ObjectPool* pool = effects ? effects->spawnParticles.get() : nullptr;
    if (!pool) return;
    Engine::GameObject* burst = pool->GetObject();
    if (!burst) return;
    burst->transform().SetPosition(Engine::Vec3(position));
    PlayEffectParticles(*burst);
}

// Draws from all the level's colours without looking at neighbours, unlike CreateTile, so the
// result may complete a line. It is empty when the level lists no colours.
std::optional<CandyColor> GameBoard::GetRandomCandyColor() const {
    if (level.availableColors.empty()) return std::nullopt;
    const int pick = Engine::Random::Range(0, static_cast<int>(level.availableColors.size()));
    return level.availableColors[static_cast<std::size_t>(pick)];
}

}  // namespace Lumora::Game::Common
