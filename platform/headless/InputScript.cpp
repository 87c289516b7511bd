/*
 * Reads an input script, one event a line, into a list in time order, and refuses the whole text
 * at the first bad line. Parse cuts off the comment, reads the time, the kind and that kind's
 * arguments, and then checks that no word is left over. Load gets the file's text within the size
 * limit and hands it to Parse. A failure gives an empty optional, with the reason in `error`.
 */
#include "platform/headless/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Lumora::Platform {
namespace {

// Reads character by character, since >> would split the text at spaces. A backslash takes the
// next character as it stands, so \n gives the letter n, not a line break. False when the opening
// or closing quote is missing; `out` may then hold part of the text.
bool ParseQuoted(std::istringstream& in, std::string& out) {
    in >> std::ws;
    if (in.get() != '"') return false;
    out.clear();
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '\\') {
            const int next = in.get();
            if (next == EOF) return false;
            out.push_back(static_cast<char>(next));
        } else if (c == '"') {
            return true;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return false;
}

// The number a whole word spells, finite; nothing for "abc", "1,5", "inf", "nan" or "1e400".
std::optional<double> FiniteNumber(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so "1,5" reads as 1 and is caught by
    // ptr != end. "inf" and "nan" parse without an error and need the isfinite test; "1e400" is
    // reported as out of range.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    // Gives back the empty optional, so a check can report and leave in one statement. With a null
    // `error` the message is dropped.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so that messages match the line numbers of the
        // text.
        ++number;
        bool inQuote = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Tracks whether the scan is inside a quoted text, where '#' is an ordinary character:
            // in text "a#b" # note, the cut falls at the second '#'.
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inQuote = !inQuote;
            if (line[i] == '#' && !inQuote) {
                line.resize(i);
                break;
            }
        }
        std::istringstream in(line);
        InputEvent event;
        std::string timeWord;
        if (!(in >> timeWord)) continue;  // blank or comment line
        const std::optional<double> time = FiniteNumber(timeWord);
        if (!time) return fail("expected a time in seconds, not '" + timeWord + "'");
        if (*time < 0) return fail("negative time " + timeWord);
        if (*time > kMaxTime) {
            return fail("time " + timeWord + " is later than the latest an event may have (" +
                        std::to_string(static_cast<int>(kMaxTime)) + " s)");
        }
        // A script reads as a timeline: an event earlier than the one above it is a slip.
        if (!script.events.empty() && *time < script.events.back().time) {
            return fail("time " + timeWord + " is earlier than the event before it");
        }
        // Equal times get this far, so several events can share one moment and keep the order they
        // were written in.
        event.time = *time;
        std::string kind;
        if (!(in >> kind)) return fail("expected an event kind");
        if (kind == "down" || kind == "move" || kind == "up") {
            event.kind = kind == "down"   ? InputEvent::Kind::Down
                         : kind == "move" ? InputEvent::Kind::Move
                                          : InputEvent::Kind::Up;
            if (!(in >> event.position.x >> event.position.y) || !std::isfinite(event.position.x) ||
                !std::isfinite(event.position.y))
                return fail("expected X Y");
        } else if (kind == "wheel") {
            event.kind = InputEvent::Kind::Wheel;
            if (!(in >> event.position.x >> event.position.y >> event.wheel) ||
                !std::isfinite(event.position.x) || !std::isfinite(event.position.y))
                return fail("expected X Y NOTCHES");
        } else if (kind == "back") {
            event.kind = InputEvent::Kind::Back;
        } else if (kind == "text") {
            event.kind = InputEvent::Kind::Text;
            if (!ParseQuoted(in, event.text)) return fail("expected a quoted text");
        } else {
            return fail("unknown event '" + kind + "'");
        }
        std::string trailing;
        // Each kind has taken its own arguments by now, so a remaining word is an error, such as
        // the 30 in "down 10 20 30".
        if (in >> trailing) return fail("unexpected '" + trailing + "'");
        script.events.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    const std::optional<std::string> text = Engine::ReadBoundedFile(file, kFileLimit, error);
    if (!text) return std::nullopt;
    return Parse(*text, &error);
}

}  // namespace Lumora::Platform
