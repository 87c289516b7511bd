#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/DateTime.h"
#include "platform/engine/Input.h"
#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplayRecorder.h"
#include "platform/headless/ReplayTimeline.h"

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::Platform {

// The header of a run starting now: the given seed and frame time, the clock's present time and zone
// and the present screen size. The caller adds the scene, the store and its own fields.
ReplayHeader NewReplayHeader(std::uint64_t seed, double frameTime);

// Makes a run repeatable, and records or plays it. Starting a session seeds the random numbers, pins
// the wall clock to the header's start and sets the screen size. Then once a frame, before the
// behaviours' Update, a hook moves the clock on by the frame's time and either writes the frame's input
// (as the engine took it, from any source) to the recorder or applies the replay's clock settings. A
// recorded run and its playback thus read the same clock at the same point of every frame. A recorded
// run may set the clock itself between frames; the clock runs on from the time it was set to, and the
// setting goes into the replay.
// Start the session after the host's engine exists and before the first scene loads.
class ReplaySession {
public:
    // `recorder` may be null: the run is still pinned, just not written down. With
    // `followSystemClock` (a run in real time) the pinned clock is set back to the system's whenever
    // the two drift more than a second apart (the game was paused, frames ran late), and the setting
    // goes into the replay.
    static std::unique_ptr<ReplaySession> Record(Engine::Engine& engine, const ReplayHeader& header,
                                                 std::unique_ptr<ReplayRecorder> recorder,
                                                 bool followSystemClock);
    static std::unique_ptr<ReplaySession> Play(Engine::Engine& engine, Replay replay);
    // Runs as a recording that writes nothing (the input comes from whatever drives the run) and
    // compares each frame's input with the replay's: a program that re-creates a run from its own
    // settings proves it met the same input on the same frames.
    static std::unique_ptr<ReplaySession> Check(Engine::Engine& engine, Replay replay);
    // Hands the clock back to the system.
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Playback: sets the next frame's screen size and input and runs it at its recorded frame time.
    // Past the replay's end, frames run on with no new input.
    void PlayFrame();
    bool playing() const { return replay_.has_value(); }
    bool playbackDone() const { return replay_ && frames() >= replay_->frames; }

    // Recording: closes the replay with its end line.
    void Finish();

    // Checking: the first frame whose input is not the replay's.
    struct Divergence {
        std::uint64_t frame = 0;
        double time = 0;
        // What the replay had and what the run did instead.
        std::string description;
    };
    // Checking: ends the comparison, also counting input the run never reached and a run of another
    // length than the replay's. Nothing when the run matched the replay.
    std::optional<Divergence> FinishCheck();

    const ReplayHeader& header() const { return header_; }
    const ReplayRecorder* recorder() const { return recorder_.get(); }
    // Frames run so far (readable from a signal handler).
    std::uint64_t frames() const { return frames_.load(std::memory_order_relaxed); }

private:
    ReplaySession(Engine::Engine& engine, const ReplayHeader& header);
    void OnFrame(double unscaledDeltaTime);
    void RecordInput(std::uint64_t frame, std::string& lines);
    void SetClock(std::uint64_t framesDone);
    void CheckFrame(std::uint64_t frame, std::uint64_t count, const std::string& lines);

    Engine::Engine& engine_;
    ReplayHeader header_;
    int hook_ = 0;
    std::atomic<std::uint64_t> frames_{0};
    std::uint64_t engineFrames_ = 0;
    ReplayTimeline timeline_;
    // The clock reads clockBase_ at game time clockBaseTime_ and runs on with game time.
    Engine::DateTime clockBase_;
    double clockBaseTime_ = 0;
    // What the clock was last set to; any other reading means the run set it.
    Engine::DateTime clockSet_;
    // The screen size the run stands at.
    int screenWidth_;
    int screenHeight_;

    // Recording.
    std::unique_ptr<ReplayRecorder> recorder_;
    bool followSystemClock_ = false;
    Engine::InputFrame lastInput_;

    // Playback.
    std::optional<Replay> replay_;
    std::size_t nextEvent_ = 0;
    Engine::InputFrame playInput_;
    std::optional<Engine::DateTime> pendingClock_;

    // Checking.
    std::optional<Replay> expected_;
    std::size_t nextExpected_ = 0;
    std::optional<Divergence> divergence_;
};

}  // namespace Lumora::Platform
