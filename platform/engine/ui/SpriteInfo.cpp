/*
 * Finds sprite pictures by name and reads their sizes without decoding them. Names are looked up
 * first among pictures held in memory, then as files under the resource folder, where SpriteFile
 * picks the format and SvgSize or PngSize reads the start of the file. The memory map and the size
 * cache are shared statics with no lock, so calls must not overlap between threads.
 */
#include "platform/engine/ui/SpriteInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "platform/engine/Resources.h"

namespace Lumora::Engine {
namespace {

// Refuses an empty name, a leading slash, a backslash and two dots anywhere, so "a..b" fails as
// well.
bool IsPlainName(std::string_view sprite) {
    if (sprite.empty() || sprite.front() == '/' || sprite.find('\\') != std::string_view::npos) return false;
    return sprite.find("..") == std::string_view::npos;
}

std::optional<Vec2> SvgSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer is cut to what was read. An svg tag that starts beyond the
    // first 2048 bytes is not found.
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t tag = head.find("<svg");
    if (tag == std::string::npos) return std::nullopt;
    const std::string element = head.substr(tag, head.find('>', tag) - tag);
    auto attribute = [&](const char* name) -> float {
        // The leading whitespace keeps "stroke-width" from matching "width". Reading stops after
        // the digits, so "24px" gives 24.
        const std::regex pattern(std::string("\\s") + name + "=\"([0-9.]+)");
        std::smatch match;
        return std::regex_search(element, match, pattern) ? std::strtof(match[1].str().c_str(), nullptr)
                                                          : 0.0f;
    };
    const float w = attribute("width");
    const float h = attribute("height");
    if (w > 0 && h > 0) return Vec2{w, h};
    std::smatch box;
    // Used when width or height is absent or zero: a viewBox of "0 0 64 32" gives 64 by 32.
    const std::regex viewBox("viewBox=\"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
    if (std::regex_search(element, box, viewBox)) {
        return Vec2{std::strtof(box[1].str().c_str(), nullptr), std::strtof(box[2].str().c_str(), nullptr)};
    }
    return std::nullopt;
}

std::optional<Vec2> PngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() != sizeof header || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return std::nullopt;
    // PNG stores width at byte 16 and height at byte 20, most significant byte first: 0, 0, 1, 0
    // reads as 256.
    auto be32 = [&](int at) {
        return static_cast<float>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                                  header[at + 3]);
    };
    return Vec2{be32(16), be32(20)};
}

struct RuntimeSprite {
    std::shared_ptr<const std::string> bytes;
    Vec2 size;
};

// The transparent comparator lets lookups take a string_view without building a string.
std::map<std::string, RuntimeSprite, std::less<>>& RuntimeSprites() {
    static std::map<std::string, RuntimeSprite, std::less<>> sprites;
    return sprites;
}

}  // namespace

std::string AddRuntimeSprite(std::string_view stem, std::string bytes, Vec2 size) {
    static unsigned long long next = 0;
    // The counter is shared by all stems and only goes up, so a removed name does not come back.
    std::string name = "Runtime/" + std::string(stem) + "/" + std::to_string(++next);
    RuntimeSprites()[name] = {std::make_shared<const std::string>(std::move(bytes)), size};
    return name;
}

void RemoveRuntimeSprite(std::string_view sprite) {
    // Only the map's share is dropped; callers still holding the bytes keep them alive.
    if (auto it = RuntimeSprites().find(sprite); it != RuntimeSprites().end()) RuntimeSprites().erase(it);
}

std::shared_ptr<const std::string> RuntimeSpriteBytes(std::string_view sprite) {
    const auto it = RuntimeSprites().find(sprite);
    return it == RuntimeSprites().end() ? nullptr : it->second.bytes;
}

std::optional<std::string> SpriteFile(std::string_view sprite) {
    if (!IsPlainName(sprite)) return std::nullopt;
    const std::string base = std::string("sprites/") + std::string(sprite);
    std::error_code error;
    for (const char* extension : {".svg", ".png"}) {
        std::string file = Resources::FilePath(base, extension);
        // The error_code overload makes a failed check count as no file instead of throwing.
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

bool SpriteExists(std::string_view sprite) {
    return RuntimeSprites().contains(sprite) || SpriteFile(sprite).has_value();
}

std::optional<Vec2> SpriteNativeSize(std::string_view sprite) {
    if (auto it = RuntimeSprites().find(sprite); it != RuntimeSprites().end()) return it->second.size;
    static std::map<std::string, std::optional<Vec2>, std::less<>> cache;
    // The root is part of the key, so sizes read under one resource root are not reused under
    // another.
    const std::string key = Resources::Root() + '|' + std::string(sprite);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<Vec2> size;
    if (const auto file = SpriteFile(sprite)) {
        size = file->ends_with(".svg") ? SvgSize(*file) : PngSize(*file);
    }
    // Failures are cached too, so a file added after a miss stays unseen under the same key.
    cache.emplace(key, size);
    return size;
}

}  // namespace Lumora::Engine
