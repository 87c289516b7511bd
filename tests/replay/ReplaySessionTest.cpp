/*
 * Records a session on one headless host, plays the file back on a second, and compares frame by
 * frame what a system inside the engine could observe. The same watching system runs in both
 * passes, so the two lists line up index by index. Screen size, input, clock and random numbers
 * are read through static calls, not through the host, which is why the fixture puts screen and
 * input back afterwards. The recording has to be finished before its file is read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ReplaySession.h"

namespace Lumora::Platform {
namespace {

namespace fs = std::filesystem;

// What the game can tell about one frame.
struct Seen {
    Engine::InputFrame input;
    int width = 0;
    int height = 0;
    double frameTime = 0;
    std::int64_t clock = 0;
    int random = 0;

    // Floating-point values are compared exactly, without a tolerance: a position or frame time
    // that changed at all on its way through the file makes two frames unequal.
    friend bool operator==(const Seen& a, const Seen& b) {
        const Engine::InputFrame &x = a.input, &y = b.input;
        return x.pointerDown == y.pointerDown && x.pointerUp == y.pointerUp &&
               x.pointerHeld == y.pointerHeld && x.pointerPosition == y.pointerPosition &&
               x.backPressed == y.backPressed && x.text == y.text && a.width == b.width &&
               a.height == b.height && a.frameTime == b.frameTime && a.clock == b.clock &&
               a.random == b.random;
    }
};

// The random draw is itself part of the check: it advances the generator once a frame, so a
// playback with another seed or another number of draws would drift from the recording. `seen` is
// captured by reference and has to outlive the host's last frame.
void Watch(HeadlessHost& host, std::vector<Seen>& seen) {
    host.engine().AddSystem(Engine::FramePhase::AfterRoutines, [&seen](double, double unscaled) {
        seen.push_back({Engine::Input::frame(), Engine::Screen::width(), Engine::Screen::height(), unscaled,
                        Engine::Clock::UtcNow().ticks, Engine::Random::Range(0, 1'000'000)});
    });
}

class ReplaySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing one file.
        path = fs::temp_directory_path() / ("lumora-session-" + std::to_string(::getpid()) + ".replay");
        Engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        fs::remove(path);
        Engine::Screen::SetSize(1080, 1920);
        Engine::Input::SetFrame({});
    }
    fs::path path;
};

// Every kind of input, a resize, a change of frame time and a clock set back to the system's: the
// playback's frames must look to the game exactly like the recorded ones.
TEST_F(ReplaySessionTest, PlaybackFramesLookToTheGameLikeTheRecordedOnes) {
    std::vector<Seen> recorded;
    {
        HeadlessHost host;
        ReplayHeader header = NewReplayHeader(99, host.frameTime());
        // Long ago, so the first frame sets the clock to the system's and records that.
        header.utcStart = Engine::DateTime::FromCivil(2001, 1, 1);
        std::string error;
        auto recorder = ReplayRecorder::Create(path.string(), header, error);
        ASSERT_TRUE(recorder) << error;
        auto session = ReplaySession::Record(host.engine(), header, std::move(recorder), true);
        Watch(host, recorded);

        auto queue = [&](bool down, bool up, bool held, Engine::Vec2 at) {
            Engine::InputFrame frame;
            frame.pointerDown = down;
            frame.pointerUp = up;
            frame.pointerHeld = held;
            frame.pointerPosition = at;
            host.QueueInput(frame);
            host.Step();
        };
        host.Step();
        queue(true, false, true, {100.3f, 200.7f});
        queue(false, false, true, {150.1f, 210.9f});
        queue(false, true, false, {151.7f, 212.2f});
        Engine::InputFrame keys;
        keys.pointerPosition = {151.7f, 212.2f};
        keys.backPressed = true;
        // A line break and a quote inside the text must survive a file that is itself written in
        // lines.
        keys.text = "a\nb\"";
        host.QueueInput(keys);
        host.Step();
        Engine::Screen::SetSize(601, 1003);
        queue(true, false, true, {333.3f, 444.4f});
        Engine::InputFrame held;
        held.pointerHeld = true;
        held.pointerPosition = {333.3f, 444.4f};
        // These three frames bypass the host's queue: input is set directly and the engine is
        // stepped by 1/30 s, so the recording also has to carry frames that Step() did not make.
        for (int i = 0; i < 3; ++i) {
            Engine::Input::SetFrame(held);
            host.engine().Frame(1.0 / 30.0);
        }
        queue(false, true, false, {333.3f, 444.4f});
        host.Step(3);
        session->Finish();
    }

    std::string error;
    std::optional<Replay> replay = ReadReplayFile(path.string(), error);
    ASSERT_TRUE(replay) << error;
    // Checked before playback because the replay is moved into the session below.
    EXPECT_EQ(replay->frames, recorded.size());

    std::vector<Seen> played;
    {
        HeadlessHost host;
        auto session = ReplaySession::Play(host.engine(), std::move(*replay));
        Watch(host, played);
        while (!session->playbackDone()) session->PlayFrame();
    }
    ASSERT_EQ(played.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) EXPECT_TRUE(played[i] == recorded[i]) << "frame " << i;
    // The header starts in 2001, so a first frame later than 2020 proves the clock really was set
    // to the system's.
    EXPECT_GT(recorded.front().clock, Engine::DateTime::FromCivil(2020, 1, 1).ticks);
}

}  // namespace
}  // namespace Lumora::Platform
