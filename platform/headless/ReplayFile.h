#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/MemoryStore.h"

namespace Lumora::Platform {

// A replay file: what a run started from (seed, wall clock, screen, scene, the store's values) and the
// input of each frame, in the line format of input scripts. Readable text:
//
//   lumora-replay 1
//   program "lumora 0.1.0"
//   seed 42
//   utc-start 638400000000000000
//   utc-offset 3600
//   frame-time 0.016666666666666666
//   screen 540 960
//   scene "DevGallery"
//   store 1
//   int "coins" 100
//   events
//   0.200000 down 190 440
//   0.300000 up 190 440
//   end 60
//
// An event's time is the start of its frame in seconds of unscaled game time. Besides the input-script
// events (down, move, up, back, text) a replay has `screen W H` (the screen was resized),
// `clock TICKS` (the wall clock was set to these UTC ticks) and `frame-time S` (frames from here on
// last S seconds). `end N` closes the file with the number of frames the run lasted; a file without it
// comes from a run that was cut off, and plays up to its last whole line.
inline constexpr int kReplayFormatVersion = 1;

struct ReplayStoreEntry {
    std::string key;
    Engine::MemoryStore::Value value;

    friend bool operator==(const ReplayStoreEntry&, const ReplayStoreEntry&) = default;
};

struct ReplayHeader {
    std::string program;  // the program and version that recorded it; informative
    std::uint64_t seed = 0;
    Engine::DateTime utcStart;
    int utcOffsetSeconds = 0;
    double frameTime = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string scene;  // empty: the program's start scene
    // Settings of the recording program that are not part of every replay (a tool's options).
    std::vector<std::pair<std::string, std::string>> fields;
    // The store's values when the run started, by key; empty for a fresh store.
    std::vector<ReplayStoreEntry> store;

    const std::string* Field(std::string_view name) const;
};

struct ReplayEvent {
    enum class Kind { Down, Move, Up, Back, Text, Wheel, Screen, Clock, FrameTime };
    std::uint64_t frame = 0;
    Kind kind = Kind::Down;
    double x = 0;  // Down, Move, Up: the pointer in the 1080 x 1920 reference space
    double y = 0;
    double wheel = 0;  // Wheel: notches at (x, y)
    int width = 0;     // Screen
    int height = 0;
    std::string text;      // Text
    Engine::DateTime utc;  // Clock
    double frameTime = 0;  // FrameTime
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;  // in frame order
    std::uint64_t frames = 0;
    // False when the file has no end line: `frames` then runs to the last recorded frame.
    bool complete = true;
    // The number of a last line cut off mid-way (a crash or a full disk stopped the write), which is
    // left out; 0 when every line is whole.
    int cutLine = 0;
};

// Nothing, with `error` naming the line and the fault, for a file that is not a replay this program
// can play.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

// The header up to and including the `events` line.
std::string FormatReplayHeader(const ReplayHeader& header);
// One event line; `time` is the start of the event's frame.
std::string FormatReplayEvent(double time, const ReplayEvent& event);
std::string FormatReplayEnd(std::uint64_t frames);

// The values of a store that can list them (MemoryStore, SqliteStore), sorted by key.
template <class ListableStore>
std::vector<ReplayStoreEntry> SnapshotStore(const ListableStore& store) {
    std::vector<ReplayStoreEntry> entries;
    store.ForEach([&](std::string_view key, const Engine::MemoryStore::Value& value) {
        entries.push_back({std::string(key), value});
    });
    std::sort(entries.begin(), entries.end(),
              [](const ReplayStoreEntry& a, const ReplayStoreEntry& b) { return a.key < b.key; });
    return entries;
}
void RestoreStore(const std::vector<ReplayStoreEntry>& entries, Engine::KeyValueStore& store);

}  // namespace Lumora::Platform
