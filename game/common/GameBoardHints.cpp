/*
 * Helps an idle player: after a countdown it highlights a usable swap, or failing that a color
 * bomb beside a candy, and if there is neither it replaces the plain candies. Replacement ends by
 * starting the countdown again, so a board that still offers nothing goes through the same cycle
 * once more. The swaps come from possibleSwaps, which must be detected again whenever pieces
 * change. Hints are tested by exchanging pieces in the grid for a moment and putting them back.
 */
#include "game/common/GameBoard.h"
#include "game/common/GameplayConstants.h"
#include "game/common/PieceComponents.h"
#include "game/common/TilePool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

constexpr std::string_view kSuggestedMatchTrigger = "SuggestedMatch";
constexpr double kRegenerationDelay = 2.0;
constexpr float kBoardTweenSeconds = 0.8f;
constexpr double kBoardShrunkSeconds = 1.0;
constexpr float kBoardShrunkScale = 0.1f;

}  // namespace

// A cell outside the grid, one past the end of the level's list and one with an empty entry all
// read as None.
ElementType GameBoard::ElementAt(int x, int y) const {
    if (!grid_.Contains(x, y)) return ElementType::None;
    const auto index = static_cast<std::size_t>(grid_.CellIndex(x, y));
    const LevelTile* entry = index < level.tiles.size() ? level.tiles[index].get() : nullptr;
    return entry ? entry->elementType : ElementType::None;
}

void GameBoard::StopSuggestedMatchRoutine() {
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    // The handle is emptied too, because OnBoosterModeDisabled takes a set handle to mean that no
    // new countdown is needed.
    suggestedMatchRoutine = {};
}

// Stopping first keeps a single countdown, and each call starts the wait from the beginning.
void GameBoard::RestartSuggestedMatchRoutine() {
    StopSuggestedMatchRoutine();
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

Engine::Routine GameBoard::HighlightRandomMatchAsync() {
    co_await Engine::Wait(GameplayConstants::TimeBetweenRandomMatchSuggestions);
    HighlightRandomMatch();
}

void GameBoard::HighlightRandomMatch() {
    if (currentlyAwarding) return;
    ClearSuggestedMatch();

    hintCandidates_.clear();
    for (const Swap& swap : possibleSwaps) {
        if (IsHintable(swap)) hintCandidates_.push_back(swap);
    }
    if (!hintCandidates_.empty()) {
        const int pick = Engine::Random::Range(0, static_cast<int>(hintCandidates_.size()));
        ShowSwapHint(hintCandidates_[static_cast<std::size_t>(pick)]);
        return;
    }
    if (ShowColorBombHint()) return;

    if (boardRegenerating) boardRegenerating();
    // The two routines run side by side: the board shrinks from 0.5 to 1.3 seconds and grows back
    // from 1.5 to 2.3, while the candies are replaced at 2.0.
    StartRoutine(TweenBoard(0.5f));
    StartRoutine(RegenerateLevel());
}

// ShowSwapHint relies on this check: it uses both pieces without a null test and writes to the
// cells they name.
bool GameBoard::IsHintable(const Swap& swap) const {
    for (const TileRef& ref : {swap.tileA, swap.tileB}) {
        const Tile* piece = ref.get();
        // A piece that left its cell since the swaps were found (a gift, say) must not be exchanged
        // back onto the board for the test.
        if (!piece || GetTile(piece->x, piece->y) != piece) return false;
        if (piece->IsBlocker() || IsIced(piece->x, piece->y)) return false;
    }
    return true;
}

// Tries the swap in the grid only; nothing moves on screen. With a at (2,3) and b at (3,3), a is
// tested at (3,3) first, and b at (2,3) only if a makes no match, so one line at most is hinted.
void GameBoard::ShowSwapHint(const Swap& swap) {
    Tile* a = swap.tileA.get();
    Tile* b = swap.tileB.get();
    const int xa = a->x;
    const int ya = a->y;
    const int xb = b->x;
    const int yb = b->y;
    SetTile(b, xa, ya);
    SetTile(a, xb, yb);
    std::vector<TileRef> hint;
    if (HasMatch(xb, yb)) {
        hint = GetTilesToHighlight(a, xb, yb);
    } else if (HasMatch(xa, ya)) {
        hint = GetTilesToHighlight(b, xa, ya);
    }
    // Undone only after the line is collected, since the search reads the exchanged grid. The
    // saved coordinates restore both cells.
    SetTile(a, xa, ya);
    SetTile(b, xb, yb);
    for (const TileRef& piece : hint) AddToSuggestedMatch(*piece);
}

// Takes the first pair found, column by column from the left, so an unchanged board gives the same
// hint again.
bool GameBoard::ShowColorBombHint() {
    constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, above, below
    for (int x = 0; x < width(); ++x) {
        for (int y = 0; y < height(); ++y) {
            Tile* bomb = GetTile(x, y);
            if (!bomb || !bomb->IsColorBomb() || ElementAt(x, y) != ElementType::None) continue;
            for (const auto& [dx, dy] : kNeighbours) {
                Tile* candy = GetTile(x + dx, y + dy);
                // An iced candy cannot be swapped into, so it would hint a move the board refuses.
                if (!candy || !candy->IsCandy() || IsIced(x + dx, y + dy)) continue;
                AddToSuggestedMatch(*bomb);
                AddToSuggestedMatch(*candy);
                return true;
            }
        }
    }
    return false;
}

void GameBoard::AddToSuggestedMatch(Tile& piece) {
    FirePieceTrigger(piece.gameObject(), kSuggestedMatchTrigger);
    suggestedMatch.emplace_back(&piece);
}

// Lists the piece, then its run of equal colour on both sides. With the piece at x = 3 and its
// colour at 1, 2 and 4, the order is 3, 2, 1, 4. A horizontal match wins over a vertical one, so a
// corner shape shows just its row.
std::vector<TileRef> GameBoard::GetTilesToHighlight(Tile* piece, int x, int y) const {
    std::vector<TileRef> line;
    if (!piece) return line;
    line.emplace_back(piece);
    const auto color = piece->candyColor();
    const auto walk = [&](int dx, int dy) {
        for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
            Tile* next = GetTile(cx, cy);
            if (!next || !color || next->candyColor() != color) return;
            line.emplace_back(next);
        }
    };
    if (HasHorizontalMatch(x, y)) {
        walk(-1, 0);
        walk(1, 0);
    } else if (HasVerticalMatch(x, y)) {
        walk(0, -1);
        walk(0, 1);
    }
    return line;
}

Engine::Routine GameBoard::TweenBoard(float waitTime) {
    co_await Engine::Wait(waitTime);
    if (TilePool* pieces = tilePool.get()) {
        Engine::Tweens::ScaleTo(pieces->gameObject(), {kBoardShrunkScale, kBoardShrunkScale, 1},
                                kBoardTweenSeconds)
            .SetEase(Engine::Ease::Linear);
    }
    co_await Engine::Wait(kBoardShrunkSeconds);
    // Fetched again because the pool may have gone during the wait.
    if (TilePool* pieces = tilePool.get()) {
        Engine::Tweens::ScaleTo(pieces->gameObject(), {1, 1, 1}, kBoardTweenSeconds)
            .SetEase(Engine::Ease::Linear);
    }
}

Engine::Routine GameBoard::RegenerateLevel() {
    co_await Engine::Wait(kRegenerationDelay);
    // Columns from the left, each from the top: the cells left of and above a new candy are already new.
    for (int x = 0; x < width(); ++x) {
        for (int y = 0; y < height(); ++y) {
            Tile* old = GetTile(x, y);
            // Special candies, blockers and empty cells are left as they are.
            if (!IsNormalCandy(old)) continue;
            Tile* fresh = CreateTile(x, y, false);
            if (!fresh) continue;  // no colour left: the old candy stays rather than leave a gap
            // Copied from the old candy rather than taken from tilePositions, because the board is
            // still scaling at this moment.
            fresh->transform().SetPosition(old->transform().position());
            // A pooled candy may come back as another piece, so the selection must not keep
            // pointing at it.
            if (selectedTile.get() == old) selectedTile = {};
            ReturnTileToPool(old);
            SetTile(fresh, x, y);
        }
    }
    // The old swaps refer to candies now in the pool, so they are replaced before the next
    // countdown can use them.
    possibleSwaps = DetectPossibleSwaps();
    RestartSuggestedMatchRoutine();
}

}  // namespace Lumora::Game::Common
