/*
 * Runs one level's tutorial from a timer, through its steps, to the closing box. OnEnable
 * schedules the first step; OpenMask waits for the board to settle, shows the step and frees its
 * two pieces; DisableAllHelpObj takes it down and schedules the next one or the closing routine.
 * stepOpen_ makes sure that a step is counted once. helpCount_ counts the steps dismissed or
 * passed over, and so is also the index of the next one.
 */
#include "tutorials/LevelHelp.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/PieceComponents.h"
#include "game/common/TilePool.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "tutorials/HelpHandAnim.h"
#include "tutorials/HelpLayout.h"

namespace Lumora::Tutorials {

namespace {

using Engine::GameObject;
using Game::Common::GameBoard;

constexpr double kFirstStepDelay = 6;
constexpr double kNextStepDelay = 1;
constexpr double kClosingSeconds = 2;

void SetActive(const Engine::Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

void LockBoard() {
    if (Game::Common::TilePool* pools = Game::Common::TilePool::instance.get()) {
        pools->AddCandiesToArrayAndDisableBoxCollider();
    }
}

// Without a board this is false, so a waiting step is not stuck; OpenMask then does its own null
// check.
bool BoardBusy() {
    const GameBoard* board = GameBoard::instance.get();
    return board && (board->inputLocked || board->currentlySwapping || board->settlingRoutines() > 0);
}

void PlayCue(std::string_view clip) {
    if (Core::SoundManager* sounds = Core::SoundManager::instance.get()) sounds->PlaySound(clip);
}

}  // namespace

// An unknown level gets an empty table, so its step count is 0 and OpenMask returns at once.
const HelpTable& LevelHelp::table() const {
    static const HelpTable kNone{};
    const HelpTable* found = HelpTableFor(level());
    return found ? *found : kNone;
}

void LevelHelp::OnEnable() {
    Invoke(
        "OpenFirstMask", [this] { OpenFirstMask(); }, kFirstStepDelay);
}

GameObject* LevelHelp::MaskObject(int step) const {
    const std::array<const Engine::Ref<GameObject>*, kMaxSteps> masks = {&maskObj1, &maskObj2, &maskObj3,
                                                                         &maskObj4};
    return step >= 0 && step < kMaxSteps ? masks[static_cast<std::size_t>(step)]->get() : nullptr;
}

GameObject* LevelHelp::DialogueBox(int step) const {
    const std::array<const Engine::Ref<GameObject>*, kMaxSteps + 1> boxes = {
        &dialogueBox1, &dialogueBox2, &dialogueBox3, &dialogueBox4, &dialogueBox5};
    // Index 4 is valid here, unlike in MaskObject, because the closing box follows the steps and
    // has no mask.
    return step >= 0 && step <= kMaxSteps ? boxes[static_cast<std::size_t>(step)]->get() : nullptr;
}

// The box after the steps: dialogueBox3 for two-step tutorials, dialogueBox5 for four-step ones.
GameObject* LevelHelp::ClosingBox() const {
    return DialogueBox(static_cast<int>(table().steps.size()));
}

Engine::Routine LevelHelp::OpenWhenSettled(int step) {
    co_await Engine::WaitUntil([] { return !BoardBusy(); });
    // Calling OpenMask again repeats its checks, since the level may have ended or the pieces
    // moved during the wait.
    OpenMask(step);
}

void LevelHelp::OpenMask(int step) {
    const auto& steps = table().steps;
    if (step < 0 || step >= static_cast<int>(steps.size())) return;
    // The last move's cascade may still be falling: the step shows the board once it has settled.
    if (BoardBusy()) {
        // The routine takes over from here; nothing has been shown or counted yet.
        StartRoutine(OpenWhenSettled(step));
        return;
    }
    const HelpStep& help = steps[static_cast<std::size_t>(step)];
    // A level that ended meanwhile (won on a cascade, say) keeps its end popups to itself.
    if (const Game::Scenes::GameScene* scene = Game::Scenes::GameScene::instance.get();
        scene && scene->gameFinished) {
        // stepOpen_ stays false and nothing more is scheduled, so the tutorial stops here.
        return;
    }
    const GameBoard* board = GameBoard::instance.get();
    const Game::Common::TilePool* tilePools = Game::Common::TilePool::instance.get();
    if (!board || !tilePools || !IsPlayable(*board, *tilePools, help)) {
        // Shown, this step would hold the board with no move to make: it is passed over.
        stepOpen_ = true;
        // Needs stepOpen_ set just before, or it would return early; it counts this step and
        // schedules what comes after it.
        DisableAllHelpObj();
        return;
    }
    ShowDim(&help.cutout);
    LayOutMask(step);
    if (GameObject* mask = MaskObject(step)) mask->SetActive(true);
    // The first step relies on the lock the pools set when the level began.
    if (step > 0) LockBoard();
    if (const Game::Common::TilePool* pools = Game::Common::TilePool::instance.get()) {
        // Must follow the lock, which would otherwise disable these two pieces as well.
        for (const HelpPiece& piece : {help.first, help.second}) {
            if (GameObject* object = PooledPiece(*pools, piece))
                Game::Common::SetPieceTouchable(*object, true);
        }
    }
    SetActive(helpCanvas, true);
    if (GameObject* box = DialogueBox(step)) {
        PlaceDialogue(*box, &help.cutout);
        box->SetActive(true);
    }
    stepOpen_ = true;
    PlayCue("ComplimentText");
}

void LevelHelp::DisableAllHelpObj() {
    // A move made while no step is shown (between steps, after the last) teaches nothing: counting it
    // would skip a step that the player never saw.
    if (!stepOpen_) return;
    // Cleared before the rest, so a second move cannot count the same step twice.
    stepOpen_ = false;
    SetActive(levelHelpObj, false);
    for (int step = 0; step < kMaxSteps; ++step) {
        if (GameObject* mask = MaskObject(step)) mask->SetActive(false);
    }
    EnableAllCollidersToTiles();
    SetActive(helpCanvas, false);
    const int stepCount = static_cast<int>(table().steps.size());
    // Stops before the closing box, whose index is stepCount.
    for (int step = 0; step < stepCount; ++step) {
        if (GameObject* box = DialogueBox(step)) box->SetActive(false);
    }
    if (GameBoard* board = GameBoard::instance.get()) board->helpDrag = false;

    // In a two-step tutorial the first dismissal gives 1, below 2, and schedules index 1; the
    // second gives 2 and starts the closing routine.
    ++helpCount_;
    if (helpCount_ < stepCount) {
        ScheduleStep(helpCount_);
    } else if (helpCount_ == stepCount) {
        StartRoutine(OpenFinalPopup(table().finalWait));
    }
}

// The step must be below kMaxSteps, as it indexes the names unchecked; DisableAllHelpObj passes
// only values below the step count.
void LevelHelp::ScheduleStep(int step) {
    static constexpr std::array<const char*, kMaxSteps> kNames = {"OpenFirstMask", "OpenSecondMask",
                                                                  "OpenThirdMask", "OpenFourthMask"};
    Invoke(
        kNames[static_cast<std::size_t>(step)], [this, step] { OpenMask(step); }, kNextStepDelay);
}

void LevelHelp::EnableAllCollidersToTiles() {
    const GameBoard* board = GameBoard::instance.get();
    if (!board) return;
    for (const Game::Common::TileRef& candy : board->AllcandiesAry) {
        if (Game::Common::Tile* tile = candy.get()) Game::Common::SetPieceTouchable(tile->gameObject(), true);
    }
}

// In level 1 the box opens 1.5 seconds after the last step is dismissed and closes 2 seconds
// later, at 3.5.
Engine::Routine LevelHelp::OpenFinalPopup(double waitTime) {
    co_await Engine::Wait(waitTime);
    // The board was freed when the last step went away, so it is locked again while the box shows.
    LockBoard();
    ShowDim(nullptr);
    SetActive(helpCanvas, true);
    GameObject* closing = ClosingBox();
    if (closing) {
        PlaceDialogue(*closing, nullptr);
        closing->SetActive(true);
    }
    PlayCue("ReachedGoal");
    co_await Engine::Wait(kClosingSeconds);
    SetActive(levelHelpObj, false);
    SetActive(helpCanvas, false);
    if (closing) closing->SetActive(false);
    EnableAllCollidersToTiles();
    // Two-step tutorials end on a move of their own; the longer ones already let go of the touch.
    if (table().steps.size() == 2) {
        if (GameBoard* board = GameBoard::instance.get()) board->helpDrag = false;
    }
    // Raised last, this ends IsDue for the current level and makes the next one due: after level 2
    // the value goes from 1 to 2.
    Game::Common::GameEnums::ShowHelp.Set(Game::Common::GameEnums::ShowHelp.Get() + 1);
}

void LevelHelp::ShowDim(const CellRect* cutout) {
    GameObject* dim = levelHelpObj.get();
    if (!dim) return;
    GameObject* canvas = helpCanvas.get();
    // Laid out before the overlay is activated, so it does not appear with the previous step's
    // opening.
    LayOutDim(*dim, canvas ? canvas->Child(HelpNames::kScreenDim) : nullptr, GameBoard::instance.get(),
              cutout);
    dim->SetActive(true);
}

void LevelHelp::LayOutMask(int step) {
    GameObject* mask = MaskObject(step);
    const GameBoard* board = GameBoard::instance.get();
    const Game::Common::TilePool* pools = Game::Common::TilePool::instance.get();
    if (!mask || !board || !pools) return;
    // The index is unchecked here; OpenMask has already tested it against the step count.
    const HelpStep& help = table().steps[static_cast<std::size_t>(step)];
    GameObject* first = PooledPiece(*pools, help.first);
    GameObject* second = PooledPiece(*pools, help.second);
    LayOutCutout(*mask, *board, help.cutout, first, second);
}

void LevelHelp::PlaceDialogue(GameObject& box, const CellRect* cutout) {
    PlaceDialogueBox(box, GameBoard::instance.get(), cutout);
}

}  // namespace Lumora::Tutorials
