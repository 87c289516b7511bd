#include "platform/headless/InputScript.h"

#include <algorithm>
#include <sstream>

namespace Lumora::Platform {
namespace {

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

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        bool inQuote = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inQuote = !inQuote;
            if (line[i] == '#' && !inQuote) {
                line.resize(i);
                break;
            }
        }
        std::istringstream in(line);
        InputEvent event;
        if (!(in >> event.time)) {
            in.clear();
            std::string rest;
            if (in >> rest) return fail("expected a time in seconds");
            continue;  // blank or comment line
        }
        if (event.time < 0) return fail("negative time");
        std::string kind;
        if (!(in >> kind)) return fail("expected an event kind");
        if (kind == "down" || kind == "move" || kind == "up") {
            event.kind = kind == "down"   ? InputEvent::Kind::Down
                         : kind == "move" ? InputEvent::Kind::Move
                                          : InputEvent::Kind::Up;
            if (!(in >> event.position.x >> event.position.y)) return fail("expected X Y");
        } else if (kind == "wheel") {
            event.kind = InputEvent::Kind::Wheel;
            if (!(in >> event.position.x >> event.position.y >> event.wheel))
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
        if (in >> trailing) return fail("unexpected '" + trailing + "'");
        script.events.push_back(std::move(event));
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

}  // namespace Lumora::Platform
