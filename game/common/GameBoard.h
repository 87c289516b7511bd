#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/common/BoardGrid.h"
#include "game/common/ComboDetector.h"
#include "game/common/ComplimentType.h"
#include "game/common/GameConfiguration.h"
#include "game/common/GameState.h"
#include "game/common/Level.h"
#include "game/common/Match.h"
#include "game/common/MatchDetector.h"
#include "game/common/Tile.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Lumora::Game::Common {

class BoardDisplay;
class BoosterButton;
class FxPool;
class TilePool;

// The board of one level: its grid of pieces, cell elements, level record and configuration, and the
// flags that tell the rest of the game whether it is busy. Cell (x, y) is column x from the left and
// row y from the top; its index is x + y * width.
class GameBoard : public Engine::Behaviour {
public:
    enum class SwapDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

    // Two neighbouring pieces whose exchange makes a match; for found swaps tileA is the upper or left one.
    struct Swap {
        TileRef tileA;
        TileRef tileB;
    };

    GameBoard();
    ~GameBoard() override;

    // The board of the running level scene.
    static inline Engine::Ref<GameBoard> instance;

    // ----- set in the scene -----
    // The heads-up display; none in tools.
    Engine::Ref<BoardDisplay> gameUi;
    Engine::Ref<TilePool> tilePool;
    Engine::Ref<FxPool> fxPool;
    // Its vertical position is the vertical centre of the grid.
    Engine::Ref<Engine::GameObject> boardCenter;
    Engine::Ref<Engine::GameObject> tileBoardBg;
    // Clips the sound manager knows only while the board exists.
    std::vector<Engine::AudioClipPtr> gameSounds;
    // Template of the flying effect of the colour bomb and the end-of-level award.
    std::string remainingMovesObj;
    Engine::Ref<Engine::GameObject> movesTextPos;

    // Which level ResetLevelData lays out: the file levelFile when that is set (tools and tests), else
    // the resource "Levels/" + SelectedLevelNumber().
    std::string levelFile;
    // A level number set on the board wins over the game manager's selected level.
    int levelNumber = 0;
    // A configuration file to read instead of the "game_configuration" resource (tools and tests).
    std::string configFile;
    // Why the last LoadLevel or ResetLevelData failed; empty after a success.
    std::string loadError;

    // ----- the level scene's hooks -----
    // The board tells the scene around it what happened through these; the scene plugs them in. A board
    // without a scene (tools, the rules alone) leaves them empty and plays on.
    // After every settle, and when the countdown runs out: the scene decides whether the level ends.
    std::function<void()> checkEndGame;
    // The end-of-level award starts (its notice), and has ended (the win popup).
    std::function<void()> awardStarted;
    std::function<void()> awardFinished;
    // A board without a move is being made anew.
    std::function<void()> boardRegenerating;
    // A cascade earned praise.
    std::function<void(ComplimentType)> showCompliment;
    // A level was laid out: the booster buttons show what it offers.
    std::function<void(const Level&)> showBoosters;
    // A move was made with the finger still down: a tutorial showing dismisses its step (CheckHelp).
    std::function<void()> helpMove;

    // ----- level state -----
    // The current record; its cells' element types are the live element state of the board.
    Level level;
    GameState gameState;
    GameConfiguration gameConfig;
    int currentLimit = 0;
    // The honey, ice, weak-syrup (Syrup1) and strong-syrup (Syrup2) object of each cell, or null.
    std::vector<Engine::Ref<Engine::GameObject>> honeys;
    std::vector<Engine::Ref<Engine::GameObject>> ices;
    std::vector<Engine::Ref<Engine::GameObject>> syrups1;
    std::vector<Engine::Ref<Engine::GameObject>> syrups2;
    // World centre of each cell.
    std::vector<Engine::Vec3> tilePositions;
    // Taken from the pieces laid out; the templates' size until then, so a level that starts without
    // any piece still gets a proper grid.
    float tileW = 1;
    float tileH = 1;
    std::vector<Swap> possibleSwaps;
    std::vector<CollectableType> eligibleCollectables;

    // ----- input and move state -----
    bool drag = false;
    bool helpDrag = false;
    TileRef selectedTile;
    TileRef lastSelectedTile;
    int lastSelectedTileX = 0;
    int lastSelectedTileY = 0;
    CandyColor lastSelectedCandyColor = CandyColor::Blue;
    TileRef lastOtherSelectedTile;
    int lastOtherSelectedTileX = 0;
    int lastOtherSelectedTileY = 0;
    CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    bool currentlySwapping = false;
    bool inputLocked = false;
    bool currentlyAwarding = false;
    bool explodedChocolate = false;
    int consecutiveCascades = 0;
    std::vector<TileRef> suggestedMatch;
    Engine::RoutineHandle suggestedMatchRoutine;
    Engine::RoutineHandle countdownRoutine;

    // Working state of the end-of-level award, the start-of-level gifts and the colour-bomb flight.
    int randomIdx = 0;
    int myNum = 0;
    TileRef tempCandyTile;
    Engine::Ref<Engine::GameObject> go;
    std::vector<Engine::Ref<Engine::GameObject>> goAry;
    // Candies held back for a tutorial.
    std::vector<TileRef> AllcandiesAry;

    HorizontalMatchDetector horizontalMatchDetector;
    VerticalMatchDetector verticalMatchDetector;
    TshapedMatchDetector tShapedMatchDetector;
    LshapedMatchDetector lShapedMatchDetector;

    bool CurrentlyAwarding() const { return currentlyAwarding; }
    // levelNumber when set, else the level the player chose (the game manager's lastSelectedLevel).
    int SelectedLevelNumber() const;

    // ----- grid -----
    int width() const { return grid_.width(); }
    int height() const { return grid_.height(); }
    // The piece of the cell; null for an empty cell, a hole or outside the board.
    Tile* GetTile(int x, int y) const { return grid_.Get(x, y); }
    // Stores the piece (or null) in the cell; nothing outside the board. Only the grid changes, not
    // the piece's own x and y.
    void SetTile(Tile* tile, int x, int y) { grid_.Set(tile, x, y); }
    // The piece in each cell, null for an empty cell or a hole. Change it through SetTile.
    const std::vector<TileRef>& tiles() const { return grid_.tiles(); }
    const BoardGrid& grid() const { return grid_; }
    bool IsHole(int x, int y) const { return grid_.IsHole(x, y); }

    // ----- set-up -----
    void InitializeObjectPools();
    // Loads the configuration, then lays the level out. False (and loadError) when either fails to
    // load; the board then stays as it was.
    bool LoadLevel();
    // Lays the selected level out afresh from its file.
    bool ResetLevelData();
    // Reads the configuration (configFile, else the game's own); false and loadError when it fails.
    bool LoadConfiguration();
    // The piece for a level cell entry; null for an entry that starts without a piece.
    Tile* CreateTileFromLevel(const LevelTile* levelTile, int x, int y);
    // A random candy that makes no line of three with the two pieces to its left or the two above; during
    // play (runtime) possibly a collectable that is still owed. Null when every colour is excluded.
    Tile* CreateTile(int x, int y, bool runtime);
    void CreateSpawnParticles(Engine::Vec2 position);
    // Nothing when the level lists no colour.
    std::optional<CandyColor> GetRandomCandyColor() const;
    static bool IsNormalCandy(const Tile* tile) { return tile && tile->IsNormalCandy(); }
    static bool IsSpecialCandy(const Tile* tile) { return tile && tile->IsSpecialCandy(); }

    // ----- score, limit and play -----
    void UpdateScore(int score);
    // Completes a chocolate goal the first time every chocolate is gone, then refreshes the display.
    void RefreshGoals();
    void UpdateLimitText();
    void StartGame();
    void EndGame();
    // Grants the extra moves or seconds the player accepted.
    void Continue();
    // Takes the shown hint away.
    void ClearSuggestedMatch();
    void AnimBoardAndBg();

    // ----- matches -----
    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    bool HasMatch(int x, int y) const;
    std::vector<Swap> DetectPossibleSwaps();
    // The matches one resolution pass takes: T shapes first, else L shapes, else lines, with the lines
    // that share no piece with the shapes taken.
    std::vector<Match> DetectPassMatches() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine StartCountdown();
    bool ValidateLevel(const Level& candidate, const std::string& source);
    void ReturnEveryPooledObject();
    void LayOutPieces();
    void LayOutCellsAndBackground();
    void LayOutElements();
    void FitCamera();
    Tile* TakePiece(Core::ObjectPool* pool, int x, int y);

    BoardGrid grid_;
    // Scratch list of CreateTile, kept to spare an allocation per cell.
    std::vector<CandyColor> candidateColors_;

    // ----- hints -----
public:
    // The idle hint: waits TimeBetweenRandomMatchSuggestions, then HighlightRandomMatch.
    Engine::Routine HighlightRandomMatchAsync();
    // Shows one usable swap, else a colour bomb beside a candy; with neither, regenerates the board.
    void HighlightRandomMatch();
    // The line `piece` would complete standing at (x, y): itself, then the candies of its colour to the
    // left and right when the row makes a line, else above and below.
    std::vector<TileRef> GetTilesToHighlight(Tile* piece, int x, int y) const;
    // Two seconds after it starts, every plain candy gives way to a fresh random one.
    Engine::Routine RegenerateLevel();
    // Shrinks the pieces away and back while the board regenerates.
    Engine::Routine TweenBoard(float waitTime);
    // Stops the idle-hint routine, if one runs, and starts it afresh.
    void RestartSuggestedMatchRoutine();
    void StopSuggestedMatchRoutine();
    // The live element of a cell; None outside the board.
    ElementType ElementAt(int x, int y) const;
    // An iced cell's piece can be neither picked nor swapped into.
    bool IsIced(int x, int y) const { return ElementAt(x, y) == ElementType::Ice; }
    // Whether a found swap may be shown: both pieces still in their cells, neither a blocker nor iced.
    bool IsHintable(const Swap& swap) const;

private:
    void ShowSwapHint(const Swap& swap);
    // The first colour bomb off any element, by columns from the left, beside a candy it can be swapped
    // with.
    bool ShowColorBombHint();
    void AddToSuggestedMatch(Tile& piece);

    // Scratch list of HighlightRandomMatch, kept to spare an allocation per hint.
    std::vector<Swap> hintCandidates_;

    // ----- combos -----
public:
    // Which combo two swapped pieces make; made with the board.
    ComboDetector comboDetector;

    // ----- end of level -----
public:
    // Starts the award of a won level: the moves left become special candies, every special candy on
    // the board explodes, and then the win popup opens.
    void AwardSpecialCandies();
    // The flying move effect from the limit display to the candy the award picked (randomIdx).
    void RemainingMovesAnimation();
    // From the start of the award until it asks for the win popup.
    bool AwardRunning() const;

private:
    Engine::Routine AwardSpecialCandiesAsync();
    // The index of a cell holding a plain candy, drawn uniformly over the cells; nothing when no cell
    // holds one, so a board without plain candies ends the conversion instead of drawing forever.
    std::optional<int> PickAwardCell() const;
    // The award's special candy in the cell: wrapped, or striped in a random direction, of a random
    // available colour (`fallbackColor` when the level lists none).
    void CreateAwardedCandy(int x, int y, CandyColor fallbackColor);
    // The first striped, wrapped or colour-bomb candy in cell order; null when there is none.
    Tile* FirstSpecialCandy() const;
    // Every special candy on the board, first in cell order, explodes in turn.
    Engine::Routine ExplodeAwardedCandiesAsync();

    Engine::RoutineHandle awardRoutine_;

    // ----- swaps -----
public:
    // One frame of touch handling: a press picks a piece, a drag onto a direct neighbour swaps the two
    // (a combo, a matching swap, or a refused one there and back). Nothing while the board is busy.
    void HandleInput();
    // The bookkeeping of a performed move: the tutorial check, the shown hint taken away, and on a
    // moves level one move spent (never below 0).
    void PerformMove();
    // While a touch is held, hides the hint objects of a tutorial that is showing.
    void CheckHelp();

private:
    // The board piece under a screen position: a collider tagged "Tile" whose object is a piece.
    Tile* PickPiece(Engine::Vec2 screenPosition) const;
    // Drag of the selected piece onto `target`: the neighbour test, then combo, match or refusal.
    void DragOnto(Tile& selected, Tile& target);
    // Exchanges the two pieces in the grid and in their own x, y, and records them as the last swap.
    void ExchangeSwappedPieces(Tile& selected, Tile& target, bool recordColors);
    Engine::Routine MatchingSwapRoutine(TileRef selected, TileRef target);
    // The combo the two pieces make, as the call that resolves it; empty when they make none.
    std::function<void()> FindCombo(Tile& target, Tile& selected);
    Engine::Routine ComboSwapRoutine(TileRef selected, std::function<void()> resolve);
    Engine::Routine RefusedSwapRoutine(TileRef selected, TileRef target);

    // ----- resolution -----
public:
    // One resolution pass: explodes the selected matches with their chains, places at most one new
    // special candy and hands the board to gravity. False, with nothing else done, when nothing matched.
    bool HandleMatches(bool isPlayerMatch);
    // Explodes the piece and everything its chain reaches, scores and counts them, and breaks the
    // elements under them and (unless a striped or wrapped candy is in play) the blockers beside them.
    void ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode);
    // Appends the piece and, depth first, every destructable piece its reach sets off; each once.
    void ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles);
    // Breaks the element under the piece's cell; strong syrup becomes weak syrup.
    void DestroyElements(Tile* tile);
    // Unless a striped or wrapped candy is in play: the blockers left, right, below and above the
    // piece, then the piece itself.
    void DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode);
    void DestroySpecialBlocksInternal(Tile* tile);
    // A new special candy in the cell, at the cell's centre with the spawn sparks. A piece it displaces
    // goes back to its pool uncounted.
    Tile* CreateHorizontalStripedTile(int x, int y, CandyColor color);
    Tile* CreateVerticalStripedTile(int x, int y, CandyColor color);
    Tile* CreateWrappedTile(int x, int y, CandyColor color);
    Tile* CreateColorBomb(int x, int y);
    // The piece alone, without its own reach, after 0.7 s (or the next frame); then a settle.
    void ExplodeTileNonRecursive(Tile* tile);
    void ExplodeTileNonRecursiveWithoutDelay(Tile* tile);
    Engine::Routine ExplodeTileNonRecursiveWithDelay(TileRef tile, float waitTime);
    // After 1.5 s every listed piece explodes with its own reach; then a settle after 0.5 s.
    void ExplodeGeneratedTiles(std::vector<TileRef> genTiles);
    Engine::Routine ExplodeGeneratedTilesAsync(std::vector<TileRef> genTiles);
    // The colour bomb's beam from one piece to another; its trails go out after 0.7 s.
    void ColorBombApplyAnimation(Tile* tile1, Tile* tile2);
    void DisableAllBombParticles();
    // The cell index that holds the piece, or -1.
    int CellIndexOf(const Tile* tile) const;
    // Takes the piece off the board (when it is there) and back to its pool, its movements stopped.
    void ReturnTileToPool(Tile* tile);
    // The praise asked for on this board, in order (the scene shows it).
    std::vector<ComplimentType> shownCompliments;

private:
    // The explosion effect of a piece in the grid and its count towards the goals; returns its score.
    int ShowAndCountExplosion(Tile& tile);
    void UpdateDestroyedAllChocolates();
    Tile* PlaceSpecialCandy(Core::ObjectPool* pool, int x, int y);
    // The pool a piece of this kind comes from.
    Core::ObjectPool* PoolOf(const Tile& tile) const;
    void ShowCompliment(int passesInARow);

    // Scratch list of ExplodeTile, kept to spare an allocation per explosion.
    std::vector<Tile*> explodedScratch_;

    // ----- gravity -----
public:
    // Starts the settle routine at once.
    void ApplyGravity();
    // The settle routine: falls and refills, waits for the pieces to land, resolves the matches the fall
    // made (the cascade) or, once nothing matches, lets the board rest. Run it on the board:
    // StartRoutine(ApplyGravityAsync(delay)). With a delay of 0 the fall starts on the next frame.
    Engine::Routine ApplyGravityAsync(float delay);
    // One fall-and-refill pass: the grid changes at once, the pieces move there in 0.5 s.
    void ApplyGravityInternal();
    // Collects every collectable that is the lowest piece of its column; true when any was.
    bool CheckCollectables();
    // Unless a chocolate was destroyed since the board last rested, one chocolate takes over one
    // neighbouring piece.
    void ExpandChocolate();
    Tile* CreateChocolate(int x, int y);
    // Settle routines under way.
    int settlingRoutines() const { return settlingRoutines_; }

private:
    struct SettleCount;
    // The board has come to rest: chocolate, input and the idle hint.
    void RestBoard();
    void MoveToCell(Tile& tile, int x, int y, bool sounds);

    int settlingRoutines_ = 0;
    // Scratch list of ApplyGravityInternal: one column's pieces.
    std::vector<Tile*> columnScratch_;
    // Fall passes made, and the last one that played its landing sound.
    unsigned fallPass_ = 0;
    unsigned fallSoundPass_ = 0;

    // ----- boosters -----
public:
    // Booster mode belongs to the level scene (its overlay, prompt and armed button): the scene plugs
    // its EnableBoosterMode and DisableBoosterMode in here. The booster buttons arm through
    // RequestBoosterMode, the booster handlers leave through LeaveBoosterMode.
    std::function<void(BoosterButton&)> armBoosterMode;
    std::function<void()> disarmBoosterMode;
    void RequestBoosterMode(BoosterButton& button);
    void LeaveBoosterMode();

    // One frame of booster mode for the lollipop, bomb and colour bomb: the press applies the button's
    // booster to the piece under it, uses one and settles the board. A press off the board leaves
    // booster mode unused; one on an unbreakable block or a collectable keeps it armed.
    void HandleBoosterInput(BoosterButton& button);
    // One frame of booster mode for the switch: press a piece and drag onto a direct neighbour, and the
    // two change places whatever they are, match or not, without spending a move.
    void HandleSwitchBoosterInput(BoosterButton& button);
    // One of the button's booster used from the stored stock (never below 0), shown on the button.
    void ConsumeBooster(BoosterButton& button);
    // The piece and its chain explode and score, breaking elements and neighbouring blockers, but the
    // pieces count towards no goal (blockers and elements broken on the way still do).
    void ExplodeTileViaBooster(Tile* tile);
    // Arming takes the idle hint away; leaving booster mode on a resting board starts it again.
    void OnBoosterModeEnabled();
    void OnBoosterModeDisabled();
    // The gift of a rewarded video at level start: every 1.2 s a random cell is drawn until one holds a
    // plain candy, which becomes a striped, wrapped or colour-bomb candy. Run it on the board.
    Engine::Routine GiftABoosterAtStartingOfTheLevel();
    // A switch exchange is under way.
    bool switchingViaBooster() const { return switchingViaBooster_; }

private:
    // The piece under a screen position when it is on the board; null otherwise.
    Tile* BoardPieceAt(Engine::Vec2 screenPosition) const;
    Engine::Routine SwitchBoosterRoutine(TileRef selected, Engine::Ref<BoosterButton> button,
                                         BoosterType type);
    // The stored stock of the type less one, never below 0; returns it.
    static int UseBoosterStock(BoosterType type);
    // Makes the gift's special candy in the cell of the plain candy `candy`.
    void PlaceGiftedCandy(Tile& candy);

    bool switchingViaBooster_ = false;
};

}  // namespace Lumora::Game::Common
