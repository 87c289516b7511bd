/*
 * Drives a game board through simulated frames the way a player would, and reads back what
 * happened. Press, DragOver and Release each queue one input frame and step the host, whereupon a
 * small behaviour in the scene passes the touch to the board. The remaining helpers wait for the
 * board to rest, or turn its cells and the audio log into values a test can compare.
 */
#include "tests/moves/MoveTestSupport.h"

#include "core/CoreTemplates.h"
#include "game/common/BoardNotation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Store.h"

namespace Lumora::Tests {

namespace {

// Hands each frame's touch to the board, as the level scene does during play.
class BoardInputDriver : public Engine::Behaviour {
public:
    Engine::Ref<Game::Common::GameBoard> board;

protected:
    void Update() override {
        // The Ref is looked up anew each frame, and the touch is dropped if it no longer leads to
        // a board.
        if (Game::Common::GameBoard* target = board.get()) target->HandleInput();
    }
};

}  // namespace

// The base set-up comes first because board() and host() are used below. The step lets the new
// objects run one frame, and the log is cleared after it, so sounds from starting up never count
// in a test.
void MoveTest::SetUp() {
    BoardTest::SetUp();
    Engine::Store::Use(&store_);
    Core::RegisterCoreTemplates();
    Core::CreateAudioManagers();
    Engine::CreateGameObject("InputDriver").AddComponent<BoardInputDriver>().board = &board();
    host().Step();
    Engine::Audio::log().Clear();
}

// Detaches the store first: store_ is a member of the fixture and dies with it, so the engine must
// not go on using it.
void MoveTest::TearDown() {
    Engine::Store::Use(nullptr);
    BoardTest::TearDown();
}

Engine::Vec2 MoveTest::ScreenOf(int x, int y) {
    // Cells are stored row by row: on a board five wide, (2,1) is index 7. at() throws past the
    // end of the list, but an x beyond the row is not caught: (5,0) would give the cell (0,1).
    const auto index = static_cast<std::size_t>(x + y * board().width());
    return Engine::Camera::main()->WorldToScreenPoint(board().tilePositions.at(index));
}

void MoveTest::Press(int x, int y) {
    pointer_ = ScreenOf(x, y);
    Engine::InputFrame frame;
    frame.pointerDown = true;
    frame.pointerHeld = true;
    frame.pointerPosition = pointer_;
    host().QueueInput(frame);
    host().Step();
}

void MoveTest::DragOver(int x, int y) {
    pointer_ = ScreenOf(x, y);
    Engine::InputFrame frame;
    frame.pointerHeld = true;
    frame.pointerPosition = pointer_;
    host().QueueInput(frame);
    host().Step();
}

void MoveTest::Release() {
    Engine::InputFrame frame;
    frame.pointerUp = true;
    // A release names no cell, so it happens where the pointer was last pressed or dragged.
    frame.pointerPosition = pointer_;
    host().QueueInput(frame);
    host().Step();
}

void MoveTest::Drag(int fromX, int fromY, int toX, int toY) {
    Press(fromX, fromY);
    DragOver(toX, toY);
    Release();
}

void MoveTest::RunToFirstPass() {
    // The swap takes 15 frames from the frame it starts; Drag has run one of them.
    host().Step(14);
}

// All three conditions are needed: when a matching swap ends, currentlySwapping is already false
// while the board is still locked for the fall.
bool MoveTest::Quiet() {
    const Game::Common::GameBoard& b = board();
    return !b.inputLocked && !b.currentlySwapping && b.settlingRoutines() == 0;
}

bool MoveTest::RunUntilQuiet(double maxSeconds) {
    return host().RunUntil([this] { return Quiet(); }, maxSeconds);
}

std::string MoveTest::Code(int x, int y) {
    return Game::Common::CellCode(board(), x, y);
}

int MoveTest::Count(std::string_view code) {
    int count = 0;
    for (int y = 0; y < board().height(); ++y) {
        // Compares the whole code, so counting "R" skips "Rh" and "R/S".
        for (int x = 0; x < board().width(); ++x) count += Code(x, y) == code ? 1 : 0;
    }
    return count;
}

std::vector<std::string> MoveTest::SpecialCandies() {
    std::vector<std::string> found;
    for (int y = 0; y < board().height(); ++y) {
        for (int x = 0; x < board().width(); ++x) {
            if (Game::Common::GameBoard::IsSpecialCandy(board().GetTile(x, y))) {
                const std::string code = Code(x, y);
                // Drops what follows a slash, so "Rh/S" at (1,2) becomes "Rh@1,2". Without a
                // slash, find returns npos and substr keeps the whole code.
                found.push_back(code.substr(0, code.find('/')) + "@" + std::to_string(x) + "," +
                                std::to_string(y));
            }
        }
    }
    return found;
}

// A clip played twice in one frame gives two equal times; they are not merged here.
std::vector<double> MoveTest::PlayTimes(std::string_view clip) {
    std::vector<double> times;
    for (const Engine::AudioEvent& event : Engine::Audio::log().events()) {
        if (event.kind == Engine::AudioEvent::Kind::Play && event.clip == clip) times.push_back(event.time);
    }
    return times;
}

int MoveTest::Plays(std::string_view clip) {
    return Engine::Audio::log().CountPlays(clip);
}

}  // namespace Lumora::Tests
