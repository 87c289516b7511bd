/*
 * Writes the text form of a replay: a header with the run's starting conditions and stored values,
 * one line for each timed event, and an end line with the frame count. The functions return
 * strings and leave it to the caller to put them out in that order. Real numbers are written to
 * read back exactly, except event times, which are fixed at six decimals. RestoreStore goes the
 * other way and puts the header's stored values into a key-value store.
 */
#include "platform/headless/ReplayFile.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace Lumora::Platform {
namespace {

// Escapes quotes, backslashes and control bytes, so a value can neither end early nor break its
// line. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text as it is.
std::string Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\b':
                out += "\\b";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default: {
                // Made unsigned first: where char is signed, a UTF-8 byte such as 0xC3 is
                // negative, would pass for a control byte and would index kHex below its start.
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    // High half first, two digits for each byte: 0x1b becomes \x1b.
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += c;
                }
            }
        }
    }
    return out + '"';
}

// The shortest text that reads back as the same double.
std::string Real(double value) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal point is a dot everywhere. 0.1 gives "0.1", and
    // the shortest form of a double fits easily in the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Time(double seconds) {
    char buffer[64];
    // Rounded to the microsecond: 1/60 s becomes 0.016667.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

}  // namespace

const std::string* ReplayHeader::Field(std::string_view name) const {
    // The first match wins. The pointer leads into `fields`, so it lasts only as long as that
    // entry does; null means no such name, while an empty value is still found.
    for (const auto& [key, value] : fields) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::string FormatReplayHeader(const ReplayHeader& header) {
    std::ostringstream out;
    out << "lumora-replay " << kReplayFormatVersion << "\n";
    // An empty program name is left out rather than written as an empty quote; the scene below is
    // treated alike.
    if (!header.program.empty()) out << "program " << Quote(header.program) << "\n";
    const Engine::DateTime& start = header.utcStart;
    char date[32];
    // A readable note placed after '#'; the exact start is the tick count before it.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", start.Year(), start.Month(),
                  start.Day(), start.Hour(), start.Minute(), start.Second());
    out << "seed " << header.seed << "\n"
        << "utc-start " << start.ticks << "  # " << date << " UTC\n"
        << "utc-offset " << header.utcOffsetSeconds << "\n"
        << "frame-time " << Real(header.frameTime) << "\n"
        << "screen " << header.screenWidth << " " << header.screenHeight << "\n";
    if (!header.scene.empty()) out << "scene " << Quote(header.scene) << "\n";
    // The name goes out without quotes, so it has to be a single word for the value after it to be
    // told apart.
    for (const auto& [name, value] : header.fields) out << "field " << name << " " << Quote(value) << "\n";
    // The count goes ahead of the entries, so a reader knows how many lines belong to the store.
    out << "store " << header.store.size() << "\n";
    for (const ReplayStoreEntry& entry : header.store) {
        // The leading word keeps the type, so the number 5 and the text "5" stay distinct when
        // read back.
        if (const int* number = std::get_if<int>(&entry.value))
            out << "int " << Quote(entry.key) << " " << *number << "\n";
        else
            out << "string " << Quote(entry.key) << " " << Quote(std::get<std::string>(entry.value)) << "\n";
    }
    out << "events\n";
    return out.str();
}

std::string FormatReplayEvent(double time, const ReplayEvent& event) {
    // The time leads whatever the kind: a press at 1.5 s on (10, 20) gives "1.500000 down 10 20".
    std::string line = Time(time) + " ";
    switch (event.kind) {
        case ReplayEvent::Kind::Down:
            line += "down " + Real(event.x) + " " + Real(event.y);
            break;
        case ReplayEvent::Kind::Move:
            line += "move " + Real(event.x) + " " + Real(event.y);
            break;
        case ReplayEvent::Kind::Up:
            line += "up " + Real(event.x) + " " + Real(event.y);
            break;
        case ReplayEvent::Kind::Wheel:
            line += "wheel " + Real(event.x) + " " + Real(event.y) + " " + Real(event.wheel);
            break;
        case ReplayEvent::Kind::Back:
            line += "back";
            break;
        case ReplayEvent::Kind::Text:
            line += "text " + Quote(event.text);
            break;
        case ReplayEvent::Kind::Screen:
            line += "screen " + std::to_string(event.width) + " " + std::to_string(event.height);
            break;
        case ReplayEvent::Kind::Clock:
            line += "clock " + std::to_string(event.utc.ticks);
            break;
        case ReplayEvent::Kind::FrameTime:
            line += "frame-time " + Real(event.frameTime);
            break;
    }
    return line + "\n";
}

std::string FormatReplayEnd(std::uint64_t frames) {
    // No time stands in front, unlike an event line: 120 frames give "end 120".
    return "end " + std::to_string(frames) + "\n";
}

void RestoreStore(const std::vector<ReplayStoreEntry>& entries, Engine::KeyValueStore& store) {
    // Sets the listed keys and clears nothing, so for an exact copy the store has to be empty
    // beforehand.
    for (const ReplayStoreEntry& entry : entries) {
        if (const int* number = std::get_if<int>(&entry.value))
            store.SetInt(entry.key, *number);
        else
            store.SetString(entry.key, std::get<std::string>(entry.value));
    }
}

}  // namespace Lumora::Platform
