// Reading replay files (declared in ReplayFile.h): a fault anywhere is a message naming its line.
#include <charconv>
#include <cmath>
#include <set>

#include "platform/engine/BoundedFile.h"
#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplayTimeline.h"

namespace Lumora::Platform {
namespace {

// A replay holds a line per frame with input: hours of play stay well below this.
constexpr Engine::FileLimit kReplayFileLimit{"a replay", 256u << 20};
// Applies to the header's screen line and to screen events alike. The error texts of both spell
// the number out, so they have to change with it.
constexpr int kMaxScreenSide = 8192;
// The offset may reach this value in either direction, ends included.
constexpr int kSecondsPerDay = 86400;
// The engine clamps longer frames; far shorter ones are no frame rate a run records.
constexpr double kMinFrameTime = 1e-4;
// Both limits are inclusive, and two error messages repeat them as text.
constexpr double kMaxFrameTime = 0.1;

// One word or quoted text of a line. The flag keeps "end" in quotes apart from the keyword end,
// and it lets the number parsers refuse a quoted 42.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted texts; '#' outside a quoted text starts a comment.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    // The caller passes the same vector for every line, so the last line's tokens must go first.
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so a file with CRLF line ends reads the same as one
        // with LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The token exists before its first character is read, so "" yields an empty token
            // that still counts as a value.
            Token token{{}, true};
            // The first ++i steps over the opening quote. The only break leaves i on the closing
            // quote, which the ++i after the loop skips.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    error = "a quoted text has no closing quote";
                    return false;
                }
                if (line[i] == '"') break;
                if (line[i] != '\\') {
                    token.text.push_back(line[i]);
                    continue;
                }
                if (++i >= line.size()) {
                    error = "a quoted text ends in a backslash";
                    return false;
                }
                switch (line[i]) {
                    case 'n':
                        token.text.push_back('\n');
                        break;
                    case 't':
                        token.text.push_back('\t');
                        break;
                    case 'r':
                        token.text.push_back('\r');
                        break;
                    case 'b':
                        token.text.push_back('\b');
                        break;
                    case '"':
                        token.text.push_back('"');
                        break;
                    case '\\':
                        token.text.push_back('\\');
                        break;
                    case 'x': {
                        unsigned value = 0;
                        const char* first = line.data() + i + 1;
                        // The end is capped at the line's length, so a line that stops after \x4
                        // gives a range of one digit and fails the length test below instead of
                        // reading past the line.
                        const char* last = line.data() + std::min(line.size(), i + 3);
                        const auto [end, ec] = std::from_chars(first, last, value, 16);
                        // Parsing must use up exactly two digits: \x41 gives 65, the letter A,
                        // while \x4g stops at the g and is refused.
                        if (ec != std::errc() || end != last || last - first != 2) {
                            error = "\\x needs two hexadecimal digits";
                            return false;
                        }
                        token.text.push_back(static_cast<char>(value));
                        // This leaves i on the second digit; the loop's own ++i then moves on to
                        // the next character.
                        i += 2;
                        break;
                    }
                    default:
                        error = std::string("unknown escape \\") + line[i];
                        return false;
                }
            }
            ++i;
            tokens.push_back(std::move(token));
        } else {
            const std::size_t start = i;
            // A word also ends at '#' or a quote, so 12#note is the word 12 and a"b" is two
            // tokens. The branches above took those characters already, so at least one character
            // is consumed here and the outer loop moves on.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#' && line[i] != '"')
                ++i;
            tokens.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return true;
}

// Succeeds only if the whole token is one number that fits T. A plus sign is refused, and so is a
// minus sign when T is unsigned. On false, `out` may still have changed: 12x stores 12 before the
// trailing x fails it, so callers must not use the value then.
template <class T>
bool ParseInteger(const Token& token, T& out) {
    if (token.quoted) return false;
    const char* end = token.text.data() + token.text.size();
    const auto [ptr, ec] = std::from_chars(token.text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars also accepts "inf" and "nan", so the finite test is what keeps them out of times and
// positions. A number too large for a double, such as 1e999, already fails through ec.
bool ParseReal(const Token& token, double& out) {
    if (token.quoted) return false;
    const char* end = token.text.data() + token.text.size();
    const auto [ptr, ec] = std::from_chars(token.text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The ranges are spelled out so the answer does not depend on the locale. Blanks, quotes and '#'
// are outside them, since a name containing one would not survive Tokenize as a single word.
bool IsFieldName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool ValidFrameTime(double seconds) {
    return seconds >= kMinFrameTime && seconds <= kMaxFrameTime;
}

// The upper end is the first tick of the year 10000 and is itself excluded.
bool ValidTicks(std::int64_t ticks) {
    return ticks >= 0 && ticks < Engine::DateTime::FromCivil(10000, 1, 1).ticks;
}

// Reads a replay line by line; each Read* returns false with `error` set.
class ReplayParser {
public:
    // Drives the whole read: each line is split by Tokenize into tokens_, and ReadLine hands them
    // to the reader for the current section, which may move section_ on. The state lives in the
    // members and the result is moved out at the end, so one parser object serves one call.
    std::optional<Replay> Parse(std::string_view text, std::string& error) {
        std::size_t pos = 0;
        // The test is <= so that empty text still counts as one empty line. With "ab\n" the second
        // pass starts at 3, sees an empty line, and sets pos to 4, which ends the loop.
        while (pos <= text.size()) {
            std::size_t newline = text.find('\n', pos);
            if (newline == std::string_view::npos) newline = text.size();
            ++line_;
            // Every line is written whole with its newline, so an event line without one is the
            // part of a line a crash or a full disk left: its numbers may be cut short too.
            if (newline == text.size() && pos < text.size() && section_ == Section::Events) {
                replay_.cutLine = line_;
                break;
            }
            std::string why;
            // Tokenize must succeed before ReadLine looks at tokens_, because a failed split
            // leaves only part of the line there.
            if (!Tokenize(text.substr(pos, newline - pos), tokens_, why) || !ReadLine(why)) {
                error = "line " + std::to_string(line_) + ": " + why;
                return std::nullopt;
            }
            pos = newline + 1;
        }
        std::string why;
        // Finish judges the file as a whole, so its messages carry no line number.
        if (!Finish(why)) {
            error = why;
            return std::nullopt;
        }
        // A member is not moved on return by itself; without std::move the whole event list would
        // be copied.
        return std::move(replay_);
    }

private:
    // Start goes to Header, Header to Events and Events to Ended. Store is a side trip from Header
    // that returns to it after the announced number of entries.
    enum class Section { Start, Header, Store, Events, Ended };

    bool ReadLine(std::string& why) {
        // Blank and comment-only lines pass in every section, even ahead of the first line and
        // after the end line. The readers below can therefore use tokens_[0] without a test.
        if (tokens_.empty()) return true;
        switch (section_) {
            case Section::Start:
                return ReadMagic(why);
            case Section::Header:
                return ReadHeaderLine(why);
            case Section::Store:
                return ReadStoreLine(why);
            case Section::Events:
                return ReadEventLine(why);
            case Section::Ended:
                why = "nothing may follow the end line";
                return false;
        }
        return false;
    }

    // `count` includes the keyword, while the message does not: Expect(2) on a bare seed says that
    // 'seed' takes 1 value.
    bool Expect(std::size_t count, std::string& why) {
        if (tokens_.size() == count) return true;
        why = "'" + tokens_[0].text + "' takes " + std::to_string(count - 1) + " value" +
              (count == 2 ? "" : "s");
        return false;
    }

    bool ReadMagic(std::string& why) {
        int version = 0;
        if (tokens_[0].quoted || tokens_[0].text != "lumora-replay" || tokens_.size() != 2 ||
            !ParseInteger(tokens_[1], version)) {
            why = "not a replay file (it starts with 'lumora-replay VERSION')";
            return false;
        }
        // Tested apart from the syntax, so a replay of another format version gets a message of
        // its own instead of "not a replay file".
        if (version != kReplayFormatVersion) {
            why = "replay format version " + tokens_[1].text +
                  " is not supported (this program reads version " + std::to_string(kReplayFormatVersion) +
                  ")";
            return false;
        }
        section_ = Section::Header;
        return true;
    }

    bool ReadHeaderLine(std::string& why) {
        const std::string& key = tokens_[0].text;
        ReplayHeader& h = replay_.header;
        if (tokens_[0].quoted) {
            why = "expected a header line";
            return false;
        }
        // Handled before the duplicate check because it leaves the header. The five lines named
        // here are mandatory; program, scene, field and store may be missing and keep their
        // defaults.
        if (key == "events") {
            if (!Expect(1, why)) return false;
            for (const char* required : {"seed", "utc-start", "utc-offset", "frame-time", "screen"}) {
                if (!seen_.count(required)) {
                    why = std::string("the header has no '") + required + "' line";
                    return false;
                }
            }
            // The timeline can only be built now, since the frame-time line may stand anywhere in
            // the header. ReadEventLine dereferences it without a test and relies on this step.
            timeline_.emplace(h.frameTime);
            section_ = Section::Events;
            return true;
        }
        // The insert both tests and remembers the key. Only field may repeat; a second store line
        // is refused even when the first one said 0.
        if (key != "field" && !seen_.insert(key).second) {
            why = "'" + key + "' is given twice";
            return false;
        }
        // Returns false so that a caller can set the message and leave in one statement.
        auto bad = [&](const std::string& what) {
            why = "'" + key + "' needs " + what;
            return false;
        };
        if (key == "program") {
            if (!Expect(2, why)) return false;
            h.program = tokens_[1].text;
        } else if (key == "seed") {
            if (!Expect(2, why)) return false;
            // The seed is unsigned, so -1 is refused here rather than wrapping to a huge value.
            if (!ParseInteger(tokens_[1], h.seed)) return bad("a non-negative integer");
        } else if (key == "utc-start") {
            if (!Expect(2, why)) return false;
            if (!ParseInteger(tokens_[1], h.utcStart.ticks) || !ValidTicks(h.utcStart.ticks))
                return bad("a tick count of a date in the years 1 to 9999");
        } else if (key == "utc-offset") {
            if (!Expect(2, why)) return false;
            // Compared without std::abs, which has no value for the most negative int.
            if (!ParseInteger(tokens_[1], h.utcOffsetSeconds) || h.utcOffsetSeconds < -kSecondsPerDay ||
                h.utcOffsetSeconds > kSecondsPerDay)
                return bad("seconds within a day");
        } else if (key == "frame-time") {
            if (!Expect(2, why)) return false;
            if (!ParseReal(tokens_[1], h.frameTime) || !ValidFrameTime(h.frameTime))
                return bad("seconds from 0.0001 to 0.1");
        } else if (key == "screen") {
            if (!Expect(3, why)) return false;
            if (!ReadScreen(tokens_[1], tokens_[2], h.screenWidth, h.screenHeight))
                return bad("a width and height from 1 to 8192");
        } else if (key == "scene") {
            if (!Expect(2, why)) return false;
            h.scene = tokens_[1].text;
        } else if (key == "field") {
            if (!Expect(3, why)) return false;
            if (tokens_[1].quoted || !IsFieldName(tokens_[1].text) || !tokens_[2].quoted)
                return bad("a name and a quoted value");
            // Repeated names are kept as separate entries in file order.
            h.fields.emplace_back(tokens_[1].text, tokens_[2].text);
        } else if (key == "store") {
            if (!Expect(2, why)) return false;
            if (!ParseInteger(tokens_[1], storeLeft_)) return bad("the number of entries that follow");
            // With store 0 no entries follow, so the section stays Header; entering Store would
            // make the next header line fail as an entry. The count is only counted down and
            // nothing is reserved from it, so a large number costs no memory by itself.
            if (storeLeft_ > 0) section_ = Section::Store;
        } else {
            why = "unknown header line '" + key + "'";
            return false;
        }
        return true;
    }

    // Both numbers must parse before either range is tested, since a failed parse may leave a
    // value unset.
    static bool ReadScreen(const Token& w, const Token& h, int& width, int& height) {
        return ParseInteger(w, width) && ParseInteger(h, height) && width >= 1 && height >= 1 &&
               width <= kMaxScreenSide && height <= kMaxScreenSide;
    }

    bool ReadStoreLine(std::string& why) {
        const std::string& kind = tokens_[0].text;
        // The header's closing line arriving early gets its own message: store 2 followed by one
        // entry and then events is a wrong count, not a malformed entry.
        if (kind == "events" && !tokens_[0].quoted) {
            why = "the store has fewer entries than its 'store' line says";
            return false;
        }
        if (tokens_.size() != 3 || tokens_[0].quoted || !tokens_[1].quoted ||
            (kind != "int" && kind != "string")) {
            why = "expected a store entry: int \"KEY\" VALUE or string \"KEY\" \"VALUE\"";
            return false;
        }
        // The 0 is a placeholder; both branches below replace it or return false.
        ReplayStoreEntry entry{tokens_[1].text, 0};
        if (kind == "int") {
            int value = 0;
            if (!ParseInteger(tokens_[2], value)) {
                why = "the value of '" + entry.key + "' is not an integer";
                return false;
            }
            entry.value = value;
        } else {
            if (!tokens_[2].quoted) {
                why = "the value of '" + entry.key + "' is not a quoted text";
                return false;
            }
            entry.value = tokens_[2].text;
        }
        // Keys are compared across kinds, so an int and a string entry cannot share one. The set
        // is separate from seen_, which leaves a store free to hold a key called seed.
        if (!storeKeys_.insert(entry.key).second) {
            why = "the store key '" + entry.key + "' is given twice";
            return false;
        }
        replay_.header.store.push_back(std::move(entry));
        // The count is at least 1 here because Store is entered only with entries left, so it
        // cannot wrap below zero.
        if (--storeLeft_ == 0) section_ = Section::Header;
        return true;
    }

    bool ReadEventLine(std::string& why) {
        // The end line has no leading time, so it must be recognised before the first token is
        // read as a number.
        if (tokens_[0].text == "end" && !tokens_[0].quoted) return ReadEnd(why);
        ReplayEvent event;
        double time = 0;
        if (!ParseReal(tokens_[0], time) || time < 0) {
            why = "expected a time in seconds or the end line";
            return false;
        }
        // Equal times are fine, as several events may share a frame. Since times cannot fall, the
        // event list ends up in frame order, which playback and the end check depend on.
        if (time < lastTime_) {
            why = "the time goes back";
            return false;
        }
        lastTime_ = time;
        // The answer depends on the frame-time changes read so far, so lines have to be resolved
        // in file order and cannot be looked up afterwards.
        const std::optional<std::uint64_t> frame = timeline_->FrameAt(time);
        if (!frame) {
            why = "the time lies too far ahead";
            return false;
        }
        event.frame = *frame;
        if (tokens_.size() < 2 || tokens_[1].quoted) {
            why = "expected an event kind";
            return false;
        }
        const std::string& kind = tokens_[1].text;
        // `count` leaves out the time and the kind, hence the 2: a down line with X and Y has four
        // tokens.
        auto arguments = [&](std::size_t count) {
            if (tokens_.size() == count + 2) return true;
            why = "'" + kind + "' takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s");
            return false;
        };
        if (kind == "down" || kind == "move" || kind == "up") {
            event.kind = kind == "down"   ? ReplayEvent::Kind::Down
                         : kind == "move" ? ReplayEvent::Kind::Move
                                          : ReplayEvent::Kind::Up;
            if (!arguments(2)) return false;
            // The position has to be finite but has no range, so a pointer outside the reference
            // area is kept as recorded.
            if (!ParseReal(tokens_[2], event.x) || !ParseReal(tokens_[3], event.y)) {
                why = "expected X Y";
                return false;
            }
        } else if (kind == "wheel") {
            event.kind = ReplayEvent::Kind::Wheel;
            if (!arguments(3)) return false;
            if (!ParseReal(tokens_[2], event.x) || !ParseReal(tokens_[3], event.y) ||
                !ParseReal(tokens_[4], event.wheel)) {
                why = "expected X Y NOTCHES";
                return false;
            }
        } else if (kind == "back") {
            event.kind = ReplayEvent::Kind::Back;
            if (!arguments(0)) return false;
        } else if (kind == "text") {
            event.kind = ReplayEvent::Kind::Text;
            if (!arguments(1)) return false;
            if (!tokens_[2].quoted) {
                why = "expected a quoted text";
                return false;
            }
            event.text = tokens_[2].text;
        } else if (kind == "screen") {
            event.kind = ReplayEvent::Kind::Screen;
            if (!arguments(2)) return false;
            if (!ReadScreen(tokens_[2], tokens_[3], event.width, event.height)) {
                why = "expected a width and height from 1 to 8192";
                return false;
            }
        } else if (kind == "clock") {
            event.kind = ReplayEvent::Kind::Clock;
            if (!arguments(1)) return false;
            if (!ParseInteger(tokens_[2], event.utc.ticks) || !ValidTicks(event.utc.ticks)) {
                why = "expected the tick count of a date in the years 1 to 9999";
                return false;
            }
        } else if (kind == "frame-time") {
            event.kind = ReplayEvent::Kind::FrameTime;
            if (!arguments(1)) return false;
            if (!ParseReal(tokens_[2], event.frameTime) || !ValidFrameTime(event.frameTime)) {
                why = "expected seconds from 0.0001 to 0.1";
                return false;
            }
            // Done after the value has passed its check and after this event's own time was
            // resolved with the old length. With frames of 0.02 s, a change to 0.04 at 0.2 belongs
            // to frame 10, and a later event at 0.28 then belongs to frame 12.
            timeline_->ChangeFrameTime(event.frame, event.frameTime);
        } else {
            why = "unknown event '" + kind + "'";
            return false;
        }
        replay_.events.push_back(std::move(event));
        return true;
    }

    // The number is a count, not an index: end 60 allows events in frames 0 to 59, and end 0 is
    // accepted only when there are no events.
    bool ReadEnd(std::string& why) {
        if (!Expect(2, why)) return false;
        std::uint64_t frames = 0;
        if (!ParseInteger(tokens_[1], frames) || static_cast<double>(frames) >= ReplayTimeline::kMaxFrames) {
            why = "'end' needs the number of frames";
            return false;
        }
        // Events are in frame order, so testing the last one covers them all.
        if (!replay_.events.empty() && replay_.events.back().frame >= frames) {
            why = "an event lies past the end";
            return false;
        }
        replay_.frames = frames;
        section_ = Section::Ended;
        return true;
    }

    // Decides what running out of text means in each section. Only a file that reached its events
    // can be played without an end line.
    bool Finish(std::string& why) {
        if (section_ == Section::Start) {
            why = "not a replay file (it is empty)";
            return false;
        }
        if (section_ == Section::Header || section_ == Section::Store) {
            why = section_ == Section::Store ? "the file ends inside the store entries"
                                             : "the file ends before the 'events' line";
            return false;
        }
        if (section_ == Section::Events) {
            replay_.complete = false;
            // A last event in frame 12 gives 13 frames, so the frame that holds it is still
            // played.
            replay_.frames = replay_.events.empty() ? 0 : replay_.events.back().frame + 1;
        }
        return true;
    }

    Replay replay_;
    Section section_ = Section::Start;
    int line_ = 0;
    std::vector<Token> tokens_;
    // Header keywords met so far, for the duplicate check and the list of required lines.
    std::set<std::string> seen_;
    std::set<std::string> storeKeys_;
    // Entries still to come; above zero exactly while the section is Store.
    std::size_t storeLeft_ = 0;
    // Empty until the events line has been read.
    std::optional<ReplayTimeline> timeline_;
    double lastTime_ = 0;
};

}  // namespace

// A new parser for each call, because the line count, section and key sets are never reset.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    return ReplayParser().Parse(text, error);
}

// A failed read and a failed parse both report through `error`. The result holds its own strings,
// so the file's text can be dropped on return.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
    const std::optional<std::string> text = Engine::ReadBoundedFile(path, kReplayFileLimit, error);
    if (!text) return std::nullopt;
    return ParseReplay(*text, error);
}

}  // namespace Lumora::Platform
