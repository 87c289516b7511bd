/*
 * Records one short run in process, then either plays the recording back or repeats the run under
 * a checking session that reports the first difference. SetUp makes the recording and keeps both
 * the parsed replay and the clock of each frame, which the tests compare against. Screen, Input
 * and Clock are reached through static calls, so hosts created one after another share them, and
 * TearDown resets the screen size and the input frame.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ReplaySession.h"

namespace Lumora::Platform {
namespace {

namespace fs = std::filesystem;

// A short run: a tap, a wait in which the run sets the clock an hour on, a drag. `tapAt` moves the tap.
void PlayRun(HeadlessHost& host, float tapAt, bool skipAhead) {
    // Queues one input frame and steps once, so each call takes exactly one frame. The pointer
    // counts as held on the press but no longer on the release.
    auto queue = [&](bool down, bool up, Engine::Vec2 at) {
        Engine::InputFrame frame;
        frame.pointerDown = down;
        frame.pointerUp = up;
        frame.pointerHeld = down;
        frame.pointerPosition = at;
        host.QueueInput(frame);
        host.Step();
    };
    // Counting from 0, the tap goes down in frame 2 and up in frame 3, the clock jumps just before
    // frame 9, and the drag takes frames 14 and 15 of 19. The tests expect these numbers, so
    // changing a step here means changing them too.
    host.Step(2);
    queue(true, false, {tapAt, 300});
    queue(false, true, {tapAt, 300});
    host.Step(5);
    if (skipAhead) Engine::Clock::Advance(3600);
    host.Step(5);
    queue(true, false, {400, 500});
    queue(false, true, {420, 500});
    host.Step(3);
}

// The vector is captured by reference and must outlive the host's last step. Register before the
// first step, or the indexes no longer match the frames.
void ClockOfEveryFrame(HeadlessHost& host, std::vector<std::int64_t>& clocks) {
    host.engine().AddSystem(Engine::FramePhase::AfterRoutines,
                            [&clocks](double, double) { clocks.push_back(Engine::Clock::UtcNow().ticks); });
}

class ReplayCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = fs::temp_directory_path() / ("lumora-check-" + std::to_string(::getpid()) + ".replay");
        // Half the 1080 by 1920 reference size, so a tap at 100, 300 is recorded as 200 600.
        Engine::Screen::SetSize(540, 960);
        HeadlessHost host;
        header = NewReplayHeader(5, host.frameTime());
        header.utcStart = Engine::DateTime::FromCivil(2026, 1, 1);
        std::string error;
        auto recorder = ReplayRecorder::Create(path.string(), header, error);
        ASSERT_TRUE(recorder) << error;
        auto session = ReplaySession::Record(host.engine(), header, std::move(recorder), false);
        ClockOfEveryFrame(host, recordedClocks);
        PlayRun(host, 100, true);
        // The recording has to be finished before the file is read back.
        session->Finish();
        std::optional<Replay> read = ReadReplayFile(path.string(), error);
        ASSERT_TRUE(read) << error;
        replay = std::move(*read);
    }
    void TearDown() override {
        fs::remove(path);
        Engine::Screen::SetSize(1080, 1920);
        Engine::Input::SetFrame({});
    }

    // Re-runs the recording's players on a checking session; its divergence.
    std::optional<ReplaySession::Divergence> Check(const std::function<void(HeadlessHost&)>& run) {
        HeadlessHost host;
        auto session = ReplaySession::Check(host.engine(), replay);
        run(host);
        // Some differences show only once the run is over, such as one that went on longer than
        // the recording.
        return session->FinishCheck();
    }

    fs::path path;
    ReplayHeader header;
    Replay replay;
    std::vector<std::int64_t> recordedClocks;
};

TEST_F(ReplayCheckTest, AClockTheRunSetsIsRecordedAndPlayedBack) {
    const std::int64_t hour = 3600 * Engine::DateTime::kTicksPerSecond;
    // A sixtieth of a second is not a whole number of ticks, hence the tolerance of one tick in
    // the comparisons.
    const double frame = static_cast<double>(Engine::DateTime::kTicksPerSecond) / 60;
    ASSERT_EQ(recordedClocks.size(), 19u);
    // The clock runs on from the time the run set, a frame at a time.
    EXPECT_NEAR(static_cast<double>(recordedClocks[9] - recordedClocks[8]), frame + static_cast<double>(hour),
                1);
    EXPECT_NEAR(static_cast<double>(recordedClocks[10] - recordedClocks[9]), frame, 1);

    std::vector<std::int64_t> playedClocks;
    {
        HeadlessHost host;
        auto session = ReplaySession::Play(host.engine(), replay);
        ClockOfEveryFrame(host, playedClocks);
        while (!session->playbackDone()) session->PlayFrame();
    }
    ASSERT_EQ(playedClocks.size(), recordedClocks.size());
    for (std::size_t i = 0; i < playedClocks.size(); ++i) {
        // Compares with the recorded clock itself and not with the previous frame, so small errors
        // can't add up unseen.
        EXPECT_NEAR(static_cast<double>(playedClocks[i]), static_cast<double>(recordedClocks[i]), 1) << i;
    }
}

TEST_F(ReplayCheckTest, ACheckFindsTheFirstFrameWhoseInputDiffers) {
    EXPECT_FALSE(Check([](HeadlessHost& host) { PlayRun(host, 100, true); }));

    const auto moved = Check([](HeadlessHost& host) { PlayRun(host, 101, true); });
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->frame, 2u);
    EXPECT_EQ(moved->description, "recorded '0.033333 down 200 600', played '0.033333 down 202 600'");

    // The input is the same here; what is missing is the clock change recorded for frame 9.
    const auto noSkip = Check([](HeadlessHost& host) { PlayRun(host, 100, false); });
    ASSERT_TRUE(noSkip);
    EXPECT_EQ(noSkip->frame, 9u);
    EXPECT_NE(noSkip->description.find("clock"), std::string::npos) << noSkip->description;

    // Three steps are frames 0 to 2, so the run ends on the frame where the tap was recorded.
    const auto cutShort = Check([](HeadlessHost& host) { host.Step(3); });
    ASSERT_TRUE(cutShort);
    EXPECT_EQ(cutShort->frame, 2u);
    EXPECT_EQ(cutShort->description, "recorded '0.033333 down 200 600', played no input");

    // The four extra frames carry no input, so the length is all that differs: 19 against 23.
    const auto longer = Check([](HeadlessHost& host) {
        PlayRun(host, 100, true);
        host.Step(4);
    });
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->description, "the recording lasted 19 frames, the playback 23");
}

}  // namespace
}  // namespace Lumora::Platform
