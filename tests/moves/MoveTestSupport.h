#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"
#include "platform/engine/MemoryStore.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {

// A level scene whose board gets the touches of every frame, with the sound manager running so the
// audio log shows what the board played.
class MoveTest : public BoardTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // One frame each: the pointer goes down on a cell, is dragged over a cell, comes up.
    void Press(int x, int y);
    void DragOver(int x, int y);
    void Release();
    // Press on one cell, drag onto the other, release: three frames. A swap starts on the second.
    void Drag(int fromX, int fromY, int toX, int toY);
    // After Drag: on to the frame of the swap's first resolution pass, before anything falls.
    void RunToFirstPass();
    // Until no swap, settle or lock is left (false if that takes longer than `maxSeconds`).
    bool RunUntilQuiet(double maxSeconds = 60);
    bool Quiet();

    std::string Code(int x, int y);
    int Count(std::string_view code);
    // Every striped, wrapped and colour-bomb candy as "code@x,y", in cell order.
    std::vector<std::string> SpecialCandies();
    // Game times at which the clip played.
    std::vector<double> PlayTimes(std::string_view clip);
    int Plays(std::string_view clip);

private:
    Engine::Vec2 ScreenOf(int x, int y);

    Engine::MemoryStore store_;
    Engine::Vec2 pointer_;
};

}  // namespace Lumora::Tests
