/*
 * Parses arbitrary text as a replay and checks that the outcome is consistent. FuzzReplay first
 * settles that there is either a replay or an error text, never both, then takes an accepted
 * replay through three checks. RequireBounds tests its ranges and event order, RequireRoundTrip
 * writes it out and parses it again, and RequireStoreRestores loads its store entries into a
 * memory store and reads them back. The bounds come first, so the rewriting works on frame times
 * and positions already known to be finite.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTarget.h"
#include "platform/engine/MemoryStore.h"
#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplayTimeline.h"

// Replay files: any text is a replay within the bounds a run can play, or an error that names the line;
// a replay written back the way the recorder writes it reads as the same replay, and its store values
// restore as they were given.
namespace Lumora::Fuzz {

namespace ReplayDetail {

using Platform::Replay;
using Platform::ReplayEvent;
using Platform::ReplayHeader;

constexpr int kSecondsPerDay = 86400;
constexpr int kMaxScreenSide = 8192;

// Both sides may run from 1 to 8192 inclusive, so an empty or negative size fails.
inline bool ScreenFits(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

// The limits are inclusive, from 0.0001 to 0.1 seconds a frame, which is 10000 down to 10 frames a
// second.
inline bool FrameTimeFits(double seconds) {
    return std::isfinite(seconds) && seconds >= 1e-4 && seconds <= 0.1;
}

inline void RequireBounds(const Replay& replay) {
    const ReplayHeader& header = replay.header;
    // Widened before taking the absolute value, because that of the smallest 32-bit integer does
    // not fit in 32 bits.
    Require(std::llabs(static_cast<long long>(header.utcOffsetSeconds)) <= kSecondsPerDay,
            "the time zone offset lies within a day");
    Require(FrameTimeFits(header.frameTime), "the frame time is one a run can have");
    Require(ScreenFits(header.screenWidth, header.screenHeight), "the screen has a size a run can have");
    std::uint64_t previous = 0;
    for (const ReplayEvent& event : replay.events) {
        // Several events may share a frame, and the first may lie on frame 0. Frames 0, 4, 4 pass
        // in a run of 5 frames, while 4, 3 fails here and a frame of 5 fails the next check. A run
        // of no frames can therefore hold no events.
        Require(event.frame >= previous, "events come in frame order");
        Require(event.frame < replay.frames, "every event lies within the run");
        Require(std::isfinite(event.x) && std::isfinite(event.y), "pointer positions are numbers");
        if (event.kind == ReplayEvent::Kind::Screen) {
            Require(ScreenFits(event.width, event.height), "a resized screen has a size a run can have");
        }
        if (event.kind == ReplayEvent::Kind::FrameTime) {
            Require(FrameTimeFits(event.frameTime), "a new frame time is one a run can have");
        }
        previous = event.frame;
    }
}

// The replay as the recorder would write it: event times from the same timeline.
inline std::string Rewrite(const Replay& replay) {
    std::string text = Platform::FormatReplayHeader(replay.header);
    Platform::ReplayTimeline timeline(replay.header.frameTime);
    for (const ReplayEvent& event : replay.events) {
        // The time is taken before a frame time event changes the timeline, so that event is
        // itself stamped by the old frame length and only what follows uses the new one. Leaving
        // the change out would stamp later events with times that no longer match their frames.
        text += Platform::FormatReplayEvent(timeline.StartOf(event.frame), event);
        if (event.kind == ReplayEvent::Kind::FrameTime)
            timeline.ChangeFrameTime(event.frame, event.frameTime);
    }
    // An unfinished replay gets no end line, yet RequireRoundTrip still expects the same frame
    // count, so the count must then follow from the header and events alone.
    if (replay.complete) text += Platform::FormatReplayEnd(replay.frames);
    return text;
}

// Every field is compared whatever the kind, so those an event does not use must also come back
// the same. Floating-point values are compared exactly, which means their text form has to carry
// enough digits to restore them.
inline bool SameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && a.text == b.text && a.utc.ticks == b.utc.ticks &&
           a.frameTime == b.frameTime;
}

inline bool SameHeader(const ReplayHeader& a, const ReplayHeader& b) {
    return a.program == b.program && a.seed == b.seed && a.utcStart.ticks == b.utcStart.ticks &&
           a.utcOffsetSeconds == b.utcOffsetSeconds && a.frameTime == b.frameTime &&
           a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.scene == b.scene &&
           a.fields == b.fields && a.store == b.store;
}

inline void RequireRoundTrip(const Replay& replay) {
    std::string error;
    const std::optional<Replay> again = Platform::ParseReplay(Rewrite(replay), error);
    Require(again.has_value(), "a replay written back reads again: " + error);
    Require(SameHeader(replay.header, again->header), "a replay written back keeps its header");
    // Equal counts are required before the loop, which indexes both lists with the same i.
    Require(again->events.size() == replay.events.size(), "a replay written back keeps its events");
    for (std::size_t i = 0; i < replay.events.size(); ++i) {
        Require(SameEvent(replay.events[i], again->events[i]),
                "a replay written back keeps event " + std::to_string(i + 1) + " on its frame");
    }
    Require(again->frames == replay.frames && again->complete == replay.complete,
            "a replay written back keeps its length");
}

inline void RequireStoreRestores(const Replay& replay) {
    Engine::MemoryStore store;
    Platform::RestoreStore(replay.header.store, store);
    // The snapshot is compared with the entries in key order, while the replay lists them in its
    // own order, so a copy is sorted and the replay stays untouched.
    std::vector<Platform::ReplayStoreEntry> given = replay.header.store;
    std::sort(given.begin(), given.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    Require(Platform::SnapshotStore(store) == given, "the store restores the values the replay gives");
}

}  // namespace ReplayDetail

inline FuzzOutcome FuzzReplay(const std::uint8_t* data, std::size_t size) {
    using namespace ReplayDetail;
    std::string error;
    const std::optional<Replay> replay = Platform::ParseReplay(AsText(data, size), error);
    if (!replay) {
        Require(!error.empty(), "a rejected replay says why");
        return FuzzOutcome::Rejected;
    }
    // The error text must stay empty on success, so a caller can rely on either sign of failure.
    Require(error.empty(), "an accepted replay carries no error");
    RequireBounds(*replay);
    RequireRoundTrip(*replay);
    RequireStoreRestores(*replay);
    return FuzzOutcome::Accepted;
}

}  // namespace Lumora::Fuzz
