#include "tools/sim/MovePlayer.h"

#include <algorithm>

#include "game/common/GameBoard.h"
#include "game/common/GameplayConstants.h"
#include "game/common/ProgressKeys.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Tools::Sim {

namespace {

using Game::Common::GameBoard;
using Game::Common::TileRef;

// The cells whose piece differs between two grids.
std::vector<std::size_t> ChangedCells(const std::vector<TileRef>& before, const std::vector<TileRef>& after) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) changed.push_back(i);
    }
    return changed;
}

bool AskedForEndPopup(const Game::Scenes::GameScene& scene) {
    namespace EndPopups = Game::Scenes::EndPopups;
    const auto& requests = scene.popupRequests();
    return std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request.path == EndPopups::kWin || request.path == EndPopups::kNoMovesOrTime;
    });
}

}  // namespace

std::string_view ToString(MoveOutcome outcome) {
    switch (outcome) {
        case MoveOutcome::Match:
            return "match";
        case MoveOutcome::Combo:
            return "combo";
        case MoveOutcome::Refused:
            return "refused";
        case MoveOutcome::Used:
            return "used";
        case MoveOutcome::Ignored:
            break;
    }
    return "ignored";
}

bool SettlesBoard(MoveOutcome outcome) {
    return outcome == MoveOutcome::Match || outcome == MoveOutcome::Combo || outcome == MoveOutcome::Used;
}

MovePlayer::MovePlayer(Platform::HeadlessHost& host, GameBoard& board, Game::Scenes::GameScene& scene)
    : host_(host), board_(board), scene_(scene) {}

std::string MovePlayer::CheckCells(const SimAction& action) const {
    if (action.kind == SimAction::Kind::Idle) return {};
    for (const Cell& cell : {action.move.from, action.move.to}) {
        if (cell.x >= board_.width() || cell.y >= board_.height()) {
            return "cell " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " is outside the " +
                   std::to_string(board_.width()) + " x " + std::to_string(board_.height()) + " board";
        }
    }
    return {};
}

bool MovePlayer::AtRest() const {
    // Swaps, settles, delayed explosions, regeneration and the award are routines of the board; only the
    // idle hint and the countdown run on while it rests.
    const Engine::RoutineScheduler& routines = Engine::Engine::Get().routines();
    std::size_t lasting = 0;
    for (const Engine::RoutineHandle handle : {board_.suggestedMatchRoutine, board_.countdownRoutine}) {
        if (handle && routines.IsRunning(handle)) ++lasting;
    }
    if (routines.RunningCountOwnedBy(board_.handleId()) > lasting) return false;
    // The scene's own routines delay the end popups and open popups; after a continue an older end
    // popup request is on record while the next one is still delayed.
    if (routines.RunningCountOwnedBy(scene_.handleId()) > 0) return false;
    // The award leaves the board locked for good: the level is over.
    if (board_.inputLocked && !board_.currentlyAwarding) return false;
    // A switch ends its exchange 0.25 s after the drag; an open popup (the regeneration's) takes no touch.
    if (board_.switchingViaBooster() || !scene_.OpenPopups().empty()) return false;
    return !scene_.gameFinished || AskedForEndPopup(scene_);
}

Engine::Vec2 MovePlayer::ScreenPosition(const Cell& cell) const {
    const Engine::Camera* camera = Engine::Camera::main();
    const int index = cell.x + cell.y * board_.width();
    return camera ? camera->WorldToScreenPoint(board_.tilePositions[static_cast<std::size_t>(index)])
                  : Engine::Vec2{};
}

void MovePlayer::Press(const Cell& cell) {
    Engine::InputFrame press;
    press.pointerDown = true;
    press.pointerHeld = true;
    press.pointerPosition = ScreenPosition(cell);
    host_.QueueInput(press);
    host_.Step();
}

void MovePlayer::Release() {
    Engine::InputFrame release;
    release.pointerUp = true;
    release.pointerPosition = Engine::Input::pointerPosition();
    host_.QueueInput(release);
    host_.Step();
}

void MovePlayer::Touch(const CellMove& move) {
    Press(move.from);
    Engine::InputFrame drag;
    drag.pointerHeld = true;
    drag.pointerPosition = ScreenPosition(move.to);
    host_.QueueInput(drag);
    host_.Step();
}

void MovePlayer::TakeSounds() {
    sounds_.clear();
    for (const Engine::AudioEvent& event : Engine::Audio::log().events()) {
        if (event.kind == Engine::AudioEvent::Kind::Play) sounds_.push_back(event.clip);
    }
}

bool MovePlayer::Play(const CellMove& move, StopAfter stop, PlayedMove& played) {
    played.action = {SimAction::Kind::Move, move};
    // An idle wait may have left the board regenerating.
    if (!RunUntilAtRestNoting()) return false;
    Engine::Audio::log().Clear();
    const std::vector<TileRef> before = board_.tiles();

    Touch(move);
    // A swap starts on the drag's frame and exchanges the pieces in the grid at once; a refused one
    // leaves the grid as it was.
    if (!board_.currentlySwapping) {
        played.outcome = MoveOutcome::Ignored;
    } else if (const std::vector<std::size_t> changed = ChangedCells(before, board_.tiles());
               changed.empty()) {
        played.outcome = MoveOutcome::Refused;
    } else {
        // The pair the board exchanged: a combo when the combo detector takes it, as the board asks it first.
        const bool combo = changed.size() == 2 &&
                           board_.comboDetector.GetCombo(before[changed[0]].get(), before[changed[1]].get());
        played.outcome = combo ? MoveOutcome::Combo : MoveOutcome::Match;
    }

    Release();

    bool rested = true;
    if (stop == StopAfter::Pass && played.outcome != MoveOutcome::Ignored) {
        // The first resolution runs on the frame the swap animation ends.
        rested = host_.RunUntil([this] { return !board_.currentlySwapping; }, kMaxSettleSeconds);
    } else {
        rested = RunUntilAtRest();
    }
    TakeSounds();
    return rested;
}

bool MovePlayer::PlayBooster(const SimAction& action, PlayedMove& played) {
    played.action = action;
    played.outcome = MoveOutcome::Ignored;
    if (!RunUntilAtRestNoting()) return false;
    Engine::Audio::log().Clear();
    const Game::Common::BoosterType type =
        action.kind == SimAction::Kind::Switch ? Game::Common::BoosterType::Switch : action.booster;
    const Game::UI::BoosterBar* bar = scene_.boosterBar.get();
    Game::UI::BuyBoosterButton* button = bar ? bar->button(type) : nullptr;
    const int stockBefore = Game::Common::BoosterKeys::NumBoosters(type).Get();
    const std::size_t requestsBefore = scene_.popupRequests().size();
    if (button) button->OnButtonPressed();
    if (!scene_.boosterMode) {
        const auto& requests = scene_.popupRequests();
        const bool shop =
            requests.size() > requestsBefore && requests.back().path == Game::UI::kBuyBoostersPopup;
        played.outcome = shop ? MoveOutcome::Refused : MoveOutcome::Ignored;
        TakeSounds();
        return true;
    }

    if (action.kind == SimAction::Kind::Switch) {
        Touch(action.move);
    } else {
        Press(action.move.from);
    }
    Release();
    bool rested = RunUntilAtRest();
    // A tap on a piece the booster cannot take leaves it armed; the player puts it away.
    if (scene_.boosterMode) {
        scene_.DisableBoosterMode();
        rested = rested && RunUntilAtRest();
    }
    if (Game::Common::BoosterKeys::NumBoosters(type).Get() < stockBefore) played.outcome = MoveOutcome::Used;
    TakeSounds();
    return rested;
}

bool MovePlayer::RegenerationShown() {
    for (Engine::GameObject* popup : scene_.OpenPopups()) {
        if (!popup->GetComponent<Game::Popups::RegenLevelPopup>()) continue;
        if (popup->handleId() != lastRegenerationPopup_) {
            lastRegenerationPopup_ = popup->handleId();
            ++regenerations_;
        }
        return true;
    }
    return false;
}

bool MovePlayer::RunUntilAtRestNoting() {
    return host_.RunUntil(
        [this] {
            RegenerationShown();
            return AtRest();
        },
        kMaxSettleSeconds);
}

bool MovePlayer::Idle(double seconds, IdleResult& result) {
    if (!RunUntilAtRestNoting()) return false;
    result = {};
    // Runs out the wait; the regeneration's popup tells that the board was made anew.
    host_.RunUntil(
        [&] {
            result.regenerated = result.regenerated || RegenerationShown();
            return false;
        },
        seconds);
    result.regenerated = result.regenerated || RegenerationShown();
    for (const TileRef& piece : board_.suggestedMatch) {
        const int index = board_.grid().IndexOf(piece.get());
        if (index >= 0) result.hint.push_back({index % board_.width(), index / board_.width()});
    }
    return true;
}

bool MovePlayer::RunUntilAtRest() {
    if (!RunUntilAtRestNoting()) return false;
    if (!board_.possibleSwaps.empty() || scene_.gameFinished) return true;
    // A board without a swap gets the idle player's wait: its hint then shows another way, or the
    // board is regenerated.
    host_.RunFor(Game::Common::GameplayConstants::TimeBetweenRandomMatchSuggestions + host_.frameTime());
    return RunUntilAtRestNoting();
}

}  // namespace Lumora::Tools::Sim
