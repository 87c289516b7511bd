/*
 * Pins a run's random seed, clock and screen to a replay header, then records the run's input,
 * plays a replay back, or compares a run with one. All three modes work through OnFrame, a hook
 * the engine calls before each update, and share timeline_, which turns frame numbers into times.
 * In playback the host calls PlayFrame, which sets up the input and runs an engine frame; in the
 * other modes the host drives the engine and the hook turns what it sees into event lines. Finish
 * ends a recording, and FinishCheck gives a comparison's verdict once the run is over.
 */
#include "platform/headless/ReplaySession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Lumora::Platform {
namespace {

// Pointer positions are stored in this space, so a replay does not depend on the pixel size it was
// recorded at.
constexpr double kReferenceWidth = 1080;
constexpr double kReferenceHeight = 1920;
// How far the pinned clock of a real-time run may fall behind (or run ahead of) the system's.
constexpr double kMaxClockDrift = 1.0;

// Event lines as a divergence shows them: one line, or "no input".
std::string Shown(std::string lines) {
    if (lines.empty()) return "no input";
    if (lines.back() == '\n') lines.pop_back();
    for (char& c : lines) {
        if (c == '\n') c = ';';
    }
    return "'" + lines + "'";
}

// The pinned clock hides the system's, so a real-time run reads it here.
Engine::DateTime SystemUtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return Engine::DateTime::FromUnixSeconds(std::chrono::duration<double>(now).count());
}

}  // namespace

// Takes the clock and screen as they are at the call. The program, scene, fields and store values
// are left for the caller to fill in.
ReplayHeader NewReplayHeader(std::uint64_t seed, double frameTime) {
    ReplayHeader header;
    header.seed = seed;
    header.utcStart = Engine::Clock::UtcNow();
    header.utcOffsetSeconds = Engine::Clock::UtcOffsetSeconds();
    header.frameTime = frameTime;
    header.screenWidth = Engine::Screen::width();
    header.screenHeight = Engine::Screen::height();
    return header;
}

// Changes global state: the seed, clock, offset and screen are in place before the hook is added,
// so the first frame already runs from the header's values. The hook captures this, so the object
// must stay at its address until the destructor removes it.
ReplaySession::ReplaySession(Engine::Engine& engine, const ReplayHeader& header)
    : engine_(engine),
      header_(header),
      timeline_(header.frameTime),
      clockBase_(header.utcStart),
      clockSet_(header.utcStart),
      screenWidth_(header.screenWidth),
      screenHeight_(header.screenHeight) {
    Engine::Random::InitState(header.seed);
    Engine::Clock::SetUtcNow(header.utcStart);
    Engine::Clock::SetUtcOffsetSeconds(header.utcOffsetSeconds);
    Engine::Screen::SetSize(header.screenWidth, header.screenHeight);
    // The starting point for counting frames, so engine frames run before this session are not
    // taken for its own.
    engineFrames_ = Engine::Time::frameCount();
    hook_ = engine_.AddSystem(Engine::FramePhase::BeforeUpdate,
                              [this](double, double unscaledDeltaTime) { OnFrame(unscaledDeltaTime); });
}

std::unique_ptr<ReplaySession> ReplaySession::Record(Engine::Engine& engine, const ReplayHeader& header,
                                                     std::unique_ptr<ReplayRecorder> recorder,
                                                     bool followSystemClock) {
    std::unique_ptr<ReplaySession> session(new ReplaySession(engine, header));
    session->recorder_ = std::move(recorder);
    session->followSystemClock_ = followSystemClock;
    return session;
}

std::unique_ptr<ReplaySession> ReplaySession::Play(Engine::Engine& engine, Replay replay) {
    std::unique_ptr<ReplaySession> session(new ReplaySession(engine, replay.header));
    // Which optional is filled selects the mode: replay_ makes OnFrame follow the file, while
    // expected_ makes it build lines from the live input and compare them.
    session->replay_ = std::move(replay);
    return session;
}

std::unique_ptr<ReplaySession> ReplaySession::Check(Engine::Engine& engine, Replay replay) {
    std::unique_ptr<ReplaySession> session(new ReplaySession(engine, replay.header));
    session->expected_ = std::move(replay);
    return session;
}

// The hook goes first, as it points into this object. Only the clock is handed back; the random
// state and screen size stay as the run left them.
ReplaySession::~ReplaySession() {
    engine_.RemoveSystem(hook_);
    Engine::Clock::UseSystemClock();
}

// Needs a session made by Play, since replay_ is dereferenced without a test.
void ReplaySession::PlayFrame() {
    const std::uint64_t frame = frames();
    Engine::InputFrame& input = playInput_;
    // These last a single frame, while pointerHeld and the position carry over: a down in frame 12
    // and an up in frame 18 leave the pointer held in frames 12 to 17.
    input.pointerDown = input.pointerUp = input.backPressed = false;
    input.wheel = 0;
    input.text.clear();
    const std::vector<ReplayEvent>& events = replay_->events;
    // The test is <= rather than == so that events of frames passed over, when one engine frame
    // covered several, are still applied at the next call.
    for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
        const ReplayEvent& event = events[nextEvent_];
        // Uses the size at the moment of the call, so a screen event earlier in the same frame
        // already counts. On a 540 x 960 screen, 190 440 becomes pixel 95 220.
        const auto toScreen = [&] {
            // In doubles, so the reference position written from a pixel reads back as that pixel.
            return Engine::Vec2{static_cast<float>(event.x * screenWidth_ / kReferenceWidth),
                                static_cast<float>(event.y * screenHeight_ / kReferenceHeight)};
        };
        switch (event.kind) {
            case ReplayEvent::Kind::Down:
                input.pointerDown = input.pointerHeld = true;
                input.pointerPosition = toScreen();
                break;
            case ReplayEvent::Kind::Move:
                input.pointerPosition = toScreen();
                break;
            case ReplayEvent::Kind::Up:
                input.pointerUp = true;
                input.pointerHeld = false;
                input.pointerPosition = toScreen();
                break;
            case ReplayEvent::Kind::Wheel:
                input.pointerPosition = toScreen();
                // Several wheel events in one frame add up; assigning would keep only the last.
                input.wheel += static_cast<float>(event.wheel);
                break;
            case ReplayEvent::Kind::Back:
                input.backPressed = true;
                break;
            case ReplayEvent::Kind::Text:
                input.text += event.text;
                break;
            case ReplayEvent::Kind::Screen:
                screenWidth_ = event.width;
                screenHeight_ = event.height;
                break;
            case ReplayEvent::Kind::Clock:
                // Held back for OnFrame, because the value is the clock at the end of this frame
                // and the length of that step is known only there.
                pendingClock_ = event.utc;
                break;
            case ReplayEvent::Kind::FrameTime:
                // Takes effect for this very frame, as the engine call below reads the new length.
                timeline_.ChangeFrameTime(frame, event.frameTime);
                break;
        }
    }
    // A window's own resizing must not change what the replay sees.
    Engine::Screen::SetSize(screenWidth_, screenHeight_);
    // Must come before the engine call, which runs the update that reads this input and the hook
    // that advances the frame count.
    Engine::Input::SetFrame(input);
    engine_.Frame(timeline_.frameTime());
}

void ReplaySession::Finish() {
    if (recorder_) recorder_->Finish(frames());
}

void ReplaySession::OnFrame(double unscaledDeltaTime) {
    // A host that skips quiet frames runs several in one engine frame.
    const std::uint64_t count = std::max<std::uint64_t>(1, Engine::Time::frameCount() - engineFrames_);
    // If the engine's counter went from 40 to 43, count is 3 and this call stands for three replay
    // frames. An unchanged counter still counts as one.
    engineFrames_ = Engine::Time::frameCount();
    const std::uint64_t frame = frames();
    if (replay_) {
        if (pendingClock_) {
            clockBase_ = *pendingClock_;
            // A clock event gives the time after the step, so it is tied to frame + count. Tying
            // it to the start of the frame would put playback one step ahead of the recording.
            clockBaseTime_ = timeline_.StartOf(frame + count);
            pendingClock_.reset();
        }
        SetClock(frame + count);
        frames_.store(frame + count, std::memory_order_relaxed);
        return;
    }

    std::string lines;
    // A step of 0.06 s that covers three frames is recorded as frames of 0.02 s.
    const double frameTime = unscaledDeltaTime / static_cast<double>(count);
    // The tolerance is relative, so rounding in the division above does not produce a frame-time
    // line for an unchanged rate.
    if (std::abs(frameTime - timeline_.frameTime()) > 1e-9 * timeline_.frameTime()) {
        timeline_.ChangeFrameTime(frame, frameTime);
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::FrameTime;
        event.frameTime = frameTime;
        lines += FormatReplayEvent(timeline_.StartOf(frame), event);
    }
    // The run set the clock itself between frames (a tool skipping ahead to a deadline): it runs on
    // from there, and the replay says so.
    if (Engine::Clock::UtcNow() != clockSet_) {
        // The new time holds from the start of this frame, and SetClock then moves it on by the
        // step. With frames of 0.02 s, a clock set to T is written as T plus 0.02 s, which is the
        // value playback ties to the end of the step.
        clockBase_ = Engine::Clock::UtcNow();
        clockBaseTime_ = timeline_.StartOf(frame);
        SetClock(frame + count);
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Clock;
        event.utc = clockSet_;
        lines += FormatReplayEvent(timeline_.StartOf(frame), event);
    }
    if (followSystemClock_) {
        const Engine::DateTime now = SystemUtcNow();
        // System time passed since the base minus run time passed since it. If the system moved on
        // 7 s while the run covered 5 s, the drift is 2 and the clock is set anew.
        const double drift =
            now.SecondsSince(clockBase_) - (timeline_.StartOf(frame + count) - clockBaseTime_);
        if (std::abs(drift) > kMaxClockDrift) {
            clockBase_ = now;
            // With the base tied to the end of the step, SetClock below adds zero and the pinned
            // clock equals the recorded value exactly.
            clockBaseTime_ = timeline_.StartOf(frame + count);
            ReplayEvent event;
            event.kind = ReplayEvent::Kind::Clock;
            event.utc = now;
            lines += FormatReplayEvent(timeline_.StartOf(frame), event);
        }
    }
    SetClock(frame + count);
    RecordInput(frame, lines);
    if (expected_) CheckFrame(frame, count, lines);
    // The count rises before the lines are written. An end line made from frames() between the two
    // steps then lies past every event in the file, as the parser demands.
    frames_.store(frame + count, std::memory_order_relaxed);
    if (recorder_) recorder_->Write(lines);
}

void ReplaySession::CheckFrame(std::uint64_t frame, std::uint64_t count, const std::string& lines) {
    // A recording cut off says nothing of the frames after its last whole line.
    if (!expected_->complete && frame >= expected_->frames) return;
    // Both sides go through one formatter, so the same input reads as the same text.
    std::string recorded;
    const std::vector<ReplayEvent>& events = expected_->events;
    // Takes every recorded event up to the end of this step. This runs even after a divergence was
    // found, so nextExpected_ keeps pace with the run.
    for (; nextExpected_ < events.size() && events[nextExpected_].frame < frame + count; ++nextExpected_) {
        recorded += FormatReplayEvent(timeline_.StartOf(events[nextExpected_].frame), events[nextExpected_]);
    }
    // Only the first divergence is kept, since later differences are often just its consequences.
    if (divergence_ || recorded == lines) return;
    divergence_ = Divergence{frame, timeline_.StartOf(frame),
                             "recorded " + Shown(recorded) + ", played " + Shown(lines)};
}

// Call it after the last frame. It finds what CheckFrame cannot see: recorded input the run never
// reached, or a different length. Without an expected replay the result is empty.
std::optional<ReplaySession::Divergence> ReplaySession::FinishCheck() {
    if (!expected_ || divergence_) return divergence_;
    const std::vector<ReplayEvent>& events = expected_->events;
    const std::uint64_t played = frames();
    if (nextExpected_ < events.size()) {
        const ReplayEvent& event = events[nextExpected_];
        const double time = timeline_.StartOf(event.frame);
        divergence_ = Divergence{
            event.frame, time, "recorded " + Shown(FormatReplayEvent(time, event)) + " after the run ended"};
    } else if (expected_->complete && played != expected_->frames) {
        // The shorter length is where the two part: 60 frames recorded and 55 played gives frame
        // 55.
        const std::uint64_t frame = std::min(played, expected_->frames);
        divergence_ = Divergence{frame, timeline_.StartOf(frame),
                                 "the recording lasted " + std::to_string(expected_->frames) +
                                     " frames, the playback " + std::to_string(played)};
    }
    return divergence_;
}

// Appends this frame's input in a fixed order: screen, pointer, back, text. CheckFrame compares
// plain text, so changing the order would make older recordings diverge.
void ReplaySession::RecordInput(std::uint64_t frame, std::string& lines) {
    const double time = timeline_.StartOf(frame);
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    ReplayEvent event;
    // The screen line comes first because the positions after it are scaled by the new size, and
    // playback must know that size before it converts them back.
    if (width != screenWidth_ || height != screenHeight_) {
        event.kind = ReplayEvent::Kind::Screen;
        event.width = screenWidth_ = width;
        event.height = screenHeight_ = height;
        lines += FormatReplayEvent(time, event);
    }
    const Engine::InputFrame& input = Engine::Input::frame();
    auto pointer = [&](ReplayEvent::Kind kind) {
        event.kind = kind;
        // The reverse of toScreen in PlayFrame: pixel 95 on a screen 540 wide is written as 190.
        event.x = static_cast<double>(input.pointerPosition.x) * kReferenceWidth / width;
        event.y = static_cast<double>(input.pointerPosition.y) * kReferenceHeight / height;
        lines += FormatReplayEvent(time, event);
    };
    // Down goes before up, so a tap within one frame plays back as pressed and released, with the
    // pointer no longer held.
    if (input.pointerDown) pointer(ReplayEvent::Kind::Down);
    if (input.pointerUp) pointer(ReplayEvent::Kind::Up);
    if (input.wheel != 0) {
        // Set before the call, as pointer() formats the event at once.
        event.wheel = input.wheel;
        pointer(ReplayEvent::Kind::Wheel);
    } else if (!input.pointerDown && !input.pointerUp &&
               !(input.pointerPosition == lastInput_.pointerPosition)) {
        // Down, up and wheel lines carry the position themselves, so a move is written only when
        // the pointer changed place without any of them.
        pointer(ReplayEvent::Kind::Move);
    }
    if (input.backPressed) {
        event.kind = ReplayEvent::Kind::Back;
        lines += FormatReplayEvent(time, event);
    }
    if (!input.text.empty()) {
        event.kind = ReplayEvent::Kind::Text;
        event.text = input.text;
        lines += FormatReplayEvent(time, event);
    }
    lastInput_ = input;
}

// Works out the clock from the base and the run time since it rather than adding up steps, so
// rounding to whole ticks does not build up over a long run. clockSet_ keeps the result, which
// lets OnFrame notice when something else has set the clock.
void ReplaySession::SetClock(std::uint64_t framesDone) {
    const double seconds = timeline_.StartOf(framesDone) - clockBaseTime_;
    clockSet_ = {clockBase_.ticks +
                 std::llround(seconds * static_cast<double>(Engine::DateTime::kTicksPerSecond))};
    Engine::Clock::SetUtcNow(clockSet_);
}

}  // namespace Lumora::Platform
