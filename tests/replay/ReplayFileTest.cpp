/*
 * Tests the text form of a replay: header lines, timed event lines and an end line with the number
 * of frames. Files are built with the Format functions, or by editing a default header, and handed
 * to ParseReplay, which returns a replay or an error text. Events are written with times but
 * compared by frame, so the tests also cover the conversion between the two, which depends on the
 * frame time in force. A file cut inside its last line still plays, while a malformed one is
 * refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplayTimeline.h"

namespace Lumora::Platform {
namespace {

using Kind = ReplayEvent::Kind;

// Values that are easy to lose in text: the seed is the largest unsigned 64-bit number, the offset
// and one store entry are negative, the scene name has a space, and the stored string holds
// quotes, a backslash, a line break, a # and a control character.
ReplayHeader SampleHeader() {
    ReplayHeader header;
    header.program = "lumora 0.1.0";
    header.seed = 18446744073709551615ull;
    header.utcStart = Engine::DateTime::FromCivil(2025, 3, 14, 10, 15, 2);
    header.utcOffsetSeconds = -5 * 3600;
    header.frameTime = 1.0 / 60.0;
    header.screenWidth = 541;
    header.screenHeight = 963;
    header.scene = "Dev Gallery";
    header.fields = {{"level", "Levels/3"}, {"moves", "0,0>1,0 2,2>2,3"}};
    header.store = {{"coins", -12}, {"name", std::string("A \"quoted\"\\ name\n# not a comment\x01")}};
    return header;
}

ReplayEvent Event(std::uint64_t frame, Kind kind) {
    ReplayEvent event;
    event.frame = frame;
    event.kind = kind;
    return event;
}

// Writes events the way a recorder does: each at the start of its frame on the run's timeline.
std::string Write(const ReplayHeader& header, const std::vector<ReplayEvent>& events, std::uint64_t frames) {
    // Events must come in frame order, because a change of frame time moves the start of every
    // later frame. The timeline therefore learns of each change as the loop reaches it.
    ReplayTimeline timeline(header.frameTime);
    std::string text = FormatReplayHeader(header);
    for (const ReplayEvent& event : events) {
        if (event.kind == Kind::FrameTime) timeline.ChangeFrameTime(event.frame, event.frameTime);
        text += FormatReplayEvent(timeline.StartOf(event.frame), event);
    }
    return text + FormatReplayEnd(frames);
}

TEST(ReplayFile, EverythingWrittenReadsBackTheSame) {
    std::vector<ReplayEvent> events;
    ReplayEvent down = Event(3, Kind::Down);
    down.x = 95.0 * 1080 / 541;  // a pixel of an odd screen width, in the reference space
    down.y = 1919.5;
    events.push_back(down);
    ReplayEvent move = Event(4, Kind::Move);
    // Outside the 1080 by 1920 reference space on both axes: positions are kept as they are, not
    // clamped.
    move.x = -3.25;
    move.y = 2000;
    events.push_back(move);
    // Shares frame 4 with the move, so the order within a frame has to survive as well.
    events.push_back(Event(4, Kind::Up));
    ReplayEvent wheel = Event(5, Kind::Wheel);
    wheel.x = 540;
    wheel.y = 900.5;
    wheel.wheel = -1.25;
    events.push_back(wheel);
    events.push_back(Event(7, Kind::Back));
    ReplayEvent text = Event(7, Kind::Text);
    // Mixes characters that need escaping with a two-byte UTF-8 character, which must come back
    // whole.
    text.text = "n\"a\\m#e\n\b\t\x7f\xc3\xa9";
    events.push_back(text);
    ReplayEvent slower = Event(9, Kind::FrameTime);
    slower.frameTime = 1.0 / 30.0;
    events.push_back(slower);
    ReplayEvent screen = Event(10, Kind::Screen);
    screen.width = 1080;
    screen.height = 1920;
    events.push_back(screen);
    ReplayEvent clock = Event(12, Kind::Clock);
    clock.utc = Engine::DateTime::FromCivil(2025, 3, 15);
    events.push_back(clock);
    // Hours into a long session: the written time must still name its frame.
    ReplayEvent faster = Event(5'000'000, Kind::FrameTime);
    // Nearly five million frames at 1/30 second put this event about 46 hours in. From here a
    // frame lasts some 7 milliseconds, so a small drift in the sums would name the wrong one.
    faster.frameTime = 1.0 / 144.0;
    events.push_back(faster);
    events.push_back(Event(5'000'001, Kind::Back));
    events.push_back(Event(9'000'000, Kind::Back));

    std::string error;
    // The frame count is one more than the last event's frame, since frames count from 0.
    const std::optional<Replay> replay = ParseReplay(Write(SampleHeader(), events, 9'000'001), error);
    ASSERT_TRUE(replay) << error;
    const ReplayHeader expected = SampleHeader();
    EXPECT_EQ(replay->header.program, expected.program);
    EXPECT_EQ(replay->header.seed, expected.seed);
    EXPECT_EQ(replay->header.utcStart, expected.utcStart);
    EXPECT_EQ(replay->header.utcOffsetSeconds, expected.utcOffsetSeconds);
    // Exact equality on purpose: the header must write enough digits to give back the same double,
    // such as 0.016666666666666666 for 1/60.
    EXPECT_EQ(replay->header.frameTime, expected.frameTime);
    EXPECT_EQ(replay->header.screenWidth, 541);
    EXPECT_EQ(replay->header.screenHeight, 963);
    EXPECT_EQ(replay->header.scene, expected.scene);
    EXPECT_EQ(replay->header.fields, expected.fields);
    EXPECT_EQ(replay->header.store, expected.store);
    ASSERT_EQ(replay->events.size(), events.size());
    // Fields that a kind doesn't use are compared too, and must come back with the defaults they
    // had when the event was made.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ReplayEvent& got = replay->events[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(got.frame, events[i].frame);
        EXPECT_EQ(got.kind, events[i].kind);
        EXPECT_EQ(got.x, events[i].x);
        EXPECT_EQ(got.y, events[i].y);
        EXPECT_EQ(got.wheel, events[i].wheel);
        EXPECT_EQ(got.text, events[i].text);
        EXPECT_EQ(got.width, events[i].width);
        EXPECT_EQ(got.height, events[i].height);
        EXPECT_EQ(got.utc, events[i].utc);
        EXPECT_EQ(got.frameTime, events[i].frameTime);
    }
    EXPECT_EQ(replay->frames, 9'000'001u);
    EXPECT_TRUE(replay->complete);
}

TEST(ReplayFile, WrittenTimesNameTheirFramesAtEveryFrameTime) {
    // Times are written in microseconds, which is a sizeable part of the shortest frames.
    for (const double frameTime : {0.0001, 0.00014958591, 0.0004999, 1.0 / 60.0, 0.1}) {
        ReplayHeader header;
        header.frameTime = frameTime;
        std::vector<ReplayEvent> events;
        // With a frame time of 0.00014958591, frame 1 starts at 149.58591 microseconds, which
        // can't be written exactly in whole microseconds. The reader must still arrive at frame 1,
        // and at 9,999,999 after ten million short frames.
        for (const std::uint64_t frame : {1ull, 7ull, 4'012ull, 123'457ull, 9'999'999ull}) {
            events.push_back(Event(frame, Kind::Back));
        }
        std::string error;
        const std::optional<Replay> replay = ParseReplay(Write(header, events, 10'000'000), error);
        ASSERT_TRUE(replay) << error;
        ASSERT_EQ(replay->events.size(), events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(replay->events[i].frame, events[i].frame) << "frame time " << frameTime;
        }
    }
}

TEST(ReplayFile, InputScriptLinesAreReplayEventsOnTheFramesTheyFallIn) {
    std::string error;
    const std::string text = FormatReplayHeader(ReplayHeader{}) +
                             "# tap\n"
                             "0.5 down 190 440   # half a second in: frame 30\n"
                             "0.51 up 190 440\n"
                             "0.51 text \"a b\"\n";
    const std::optional<Replay> replay = ParseReplay(text, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->events.size(), 3u);
    EXPECT_EQ(replay->events[0].frame, 30u);
    // 0.51 seconds is 30.6 frames at 60 a second, and the event lands on frame 31.
    EXPECT_EQ(replay->events[1].frame, 31u);
    EXPECT_EQ(replay->events[2].text, "a b");
    // A run that was cut off has no end line: it plays to its last recorded frame.
    EXPECT_FALSE(replay->complete);
    // One more than the last event's frame, 31.
    EXPECT_EQ(replay->frames, 32u);
}

// A crash or a full disk can stop a write inside a line: the whole lines before it play, the cut one
// (whose numbers may be cut short too) is left out and named.
TEST(ReplayFile, ALineCutOffMidWayIsLeftOutAndTheWholeLinesBeforeItPlay) {
    const std::string header = FormatReplayHeader(ReplayHeader{});
    // Lines are numbered from 1 and the header ends with a newline, so the first event is on the
    // line after the header's newlines.
    const int firstEventLine = static_cast<int>(std::count(header.begin(), header.end(), '\n')) + 1;
    struct Case {
        const char* name;
        std::string events;
        std::size_t wholeEvents;
        std::uint64_t frames;
    };
    // None of these ends with a newline. 0.5 seconds is frame 30, which makes 31 frames, and 0.6
    // is frame 36, which makes 37. In the first case "19" reads as a number but may be the start
    // of a longer one, so the line doesn't count.
    const std::vector<Case> cases = {
        {"inside an event's numbers", "0.5 down 190 440\n0.6 up 19", 1, 31},
        {"after an event's time", "0.5 down 190 440\n0.600000", 1, 31},
        {"inside the end line", "0.5 down 190 440\n0.6 up 190 440\nen", 2, 37},
        {"inside the first event", "0.5 do", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Replay> replay = ParseReplay(header + c.events, error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->events.size(), c.wholeEvents);
        EXPECT_EQ(replay->frames, c.frames);
        EXPECT_FALSE(replay->complete);
        // Each whole event fills one line, so the cut line follows directly after them.
        EXPECT_EQ(replay->cutLine, firstEventLine + static_cast<int>(c.wholeEvents));
    }
    std::string error;
    EXPECT_EQ(ParseReplay(header + "0.5 back\nend 40\n", error)->cutLine, 0) << "a whole file is not cut";
    // Without its header there is nothing to play.
    EXPECT_FALSE(ParseReplay(header.substr(0, header.find("screen") + 8), error));
}

TEST(ReplayFile, MalformedFilesAreRefusedNamingTheLine) {
    const std::string header = FormatReplayHeader(ReplayHeader{});
    // The extra character is the line's newline, so no blank line stays behind. The line must
    // match the default header exactly: if it isn't found, erase throws instead of testing an
    // unchanged header.
    auto without = [&](const std::string& line) {
        std::string text = header;
        text.erase(text.find(line), line.size() + 1);
        return text;
    };
    // The replacement may hold several lines, which is how cases add a duplicate or store entries.
    // As above, a line that isn't found throws.
    auto replace = [&](const std::string& line, const std::string& by) {
        std::string text = header;
        text.replace(text.find(line), line.size(), by);
        return text;
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // Each error is a fragment of the message. Several inputs sit at a limit: 86401 is one second
    // over a day, -2147483648 has no positive counterpart in an int, and 1e9999 is too large for a
    // double. "store 2" with one entry must not take the following header line for the second. In
    // the case with "end 10", one second is frame 60, well past the end.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"lumora-script 1\n", "line 1: not a replay file"},
        {"lumora-replay 2\n", "version 2 is not supported"},
        {"lumora-replay 1\nseed 1\n", "ends before the 'events' line"},
        {without("seed 0"), "no 'seed' line"},
        {without("screen 1080 1920"), "no 'screen' line"},
        {replace("seed 0", "seed 0\nseed 1"), "line 3: 'seed' is given twice"},
        {replace("seed 0", "seed -1"), "'seed' needs a non-negative integer"},
        {replace("seed 0", "colour blue"), "unknown header line 'colour'"},
        {replace("frame-time 0.016666666666666666", "frame-time 0"), "'frame-time' needs seconds"},
        {replace("frame-time 0.016666666666666666", "frame-time nan"), "'frame-time' needs seconds"},
        {replace("frame-time 0.016666666666666666", "frame-time 1e9999"), "'frame-time' needs seconds"},
        {replace("screen 1080 1920", "screen 0 1920"), "'screen' needs a width and height"},
        {replace("screen 1080 1920", "screen 1080"), "'screen' takes 2 values"},
        {replace("utc-start 0", "utc-start 99999999999999999999"), "'utc-start' needs a tick count"},
        {replace("utc-offset 0", "utc-offset 86401"), "'utc-offset' needs seconds within a day"},
        {replace("utc-offset 0", "utc-offset -2147483648"), "'utc-offset' needs seconds within a day"},
        {replace("store 0", "store 2\nint \"a\" 1"), "fewer entries than its 'store' line says"},
        {"lumora-replay 1\nstore 1\n", "ends inside the store entries"},
        {replace("store 0", "store 1\nint a 1"), "expected a store entry"},
        {replace("store 0", "store 1\nint \"a\" one"), "the value of 'a' is not an integer"},
        {replace("store 0", "store 2\nint \"a\" 1\nstring \"a\" \"b\""), "'a' is given twice"},
        {replace("store 0", "scene \"open\nstore 0"), "no closing quote"},
        {header + "0.1 text \"\\q\"\n", "unknown escape \\q"},
        {header + "0.1 text \"\\x4\"\n", "two hexadecimal digits"},
        {header + "0.1 jump 3 4\n", "unknown event 'jump'"},
        {header + "0.1 down 3\n", "'down' takes 2 values"},
        {header + "0.1 down 3 inf\n", "expected X Y"},
        {header + "-0.1 back\n", "expected a time in seconds"},
        {header + "0.2 back\n0.1 back\n", "the time goes back"},
        {header + "1e300 back\n", "too far ahead"},
        {header + "0.1 frame-time 5\n", "expected seconds from 0.0001 to 0.1"},
        {header + "0.1 screen 9000 10\n", "expected a width and height"},
        {header + "0.1 clock -5\n", "expected the tick count"},
        {header + "1 back\nend 10\n", "an event lies past the end"},
        {header + "end 10\n0.1 back\n", "nothing may follow the end line"},
        {header + "end ten\n", "'end' needs the number of frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.text;
        // The message is checked as well as the refusal, since a file could be refused for a
        // different reason than the one its case is about.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor:\n" << c.text;
    }
}

}  // namespace
}  // namespace Lumora::Platform
