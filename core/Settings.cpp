/*
 * Answers typed lookups from one merged JSON tree, built on the first read and kept until
 * something resets it. All lays the shipped resource, the data folder's file and the run's
 * overrides over each other, later ones winning. Find walks the tree by key path, and Bool, Int
 * and String check the type before converting. Reload and each change to the overrides drop the
 * tree, so the next lookup builds it afresh.
 */
#include "core/Settings.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/BoundedFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace Lumora::Core {

namespace {

using nlohmann::json;

constexpr Engine::FileLimit kSettingsLimit{"a settings file", 256u << 10};

// Empty until the first lookup and after each reset; the tree it holds already includes the
// overrides.
std::optional<json> loaded;
// Key paths and values, applied over the files in the order given.
std::vector<std::pair<std::string, json>> overrides;

// Sets `value` at the key path in `root`, making the objects on the way.
void Place(json& root, std::string_view key, const json& value) {
    json* node = &root;
    std::size_t start = 0;
    while (true) {
        // For "a/b" the first pass steps into "a"; the second finds no slash, so `end` becomes the
        // key's size and "b" takes the value.
        const std::size_t end = std::min(key.find('/', start), key.size());
        // A plain value in the way of the path gives way to an object and is lost.
        if (!node->is_object()) *node = json::object();
        json& next = (*node)[std::string(key.substr(start, end - start))];
        if (end == key.size()) {
            next = value;
            return;
        }
        node = &next;
        start = end + 1;
    }
}

// An object from `text`, or nothing with a log line that names `source`.
std::optional<json> Parse(const std::string& text, const std::string& source) {
    // The `false` turns exceptions off; bad text comes back as a discarded value.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("Settings: " + source + " is not a JSON object; its settings are left out");
        return std::nullopt;
    }
    return parsed;
}

const json& All() {
    if (loaded) return *loaded;
    json settings = json::object();
    std::string error;
    if (auto text = Engine::Resources::LoadText(Settings::kResource, kSettingsLimit, error)) {
        if (auto shipped = Parse(*text, "the shipped settings")) settings = std::move(*shipped);
    }
    const std::string& folder = Engine::Application::persistentDataPath();
    if (!folder.empty()) {
        const std::string file = (std::filesystem::path(folder) / Settings::kDataFolderFile).string();
        // Takes any error from the check, which then reads as "no such file" instead of throwing.
        std::error_code missing;
        if (std::filesystem::exists(file, missing)) {
            if (auto text = Engine::ReadBoundedFile(file, kSettingsLimit, error)) {
                // Nested objects merge key by key, an array replaces the whole array, and a null
                // removes the shipped key.
                if (auto local = Parse(*text, file)) settings.merge_patch(*local);
            } else {
                Engine::Log::Error("Settings: " + file + ": " + error + "; its settings are left out");
            }
        }
    }
    // Order matters between related keys: "a" set after "a/b" replaces the object that "b" was put
    // in.
    for (const auto& [key, value] : overrides) Place(settings, key, value);
    loaded = std::move(settings);
    return *loaded;
}

// The pointer leads into `loaded` and holds only until the next reset, so callers copy the value
// out at once.
const json* Find(std::string_view key) {
    const json* node = &All();
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t end = std::min(key.find('/', start), key.size());
        if (!node->is_object()) return nullptr;
        auto found = node->find(std::string(key.substr(start, end - start)));
        if (found == node->end()) return nullptr;
        node = &*found;
        start = end + 1;
    }
    return node;
}

void WrongType(std::string_view key, const char* kind) {
    Engine::Log::Warning("Settings: " + std::string(key) + " is not " + kind + "; the default holds");
}

}  // namespace

bool Settings::Bool(std::string_view key, bool fallback) {
    const json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WrongType(key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

int Settings::Int(std::string_view key, int fallback) {
    const json* value = Find(key);
    if (!value) return fallback;
    // A number written as 2.0 parses as floating point and so counts as the wrong type.
    if (!value->is_number_integer() || *value < INT_MIN || *value > INT_MAX) {
        WrongType(key, "a whole number");
        return fallback;
    }
    return value->get<int>();
}

std::string Settings::String(std::string_view key, std::string_view fallback) {
    const json* value = Find(key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WrongType(key, "a text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

void Settings::Reload() {
    loaded.reset();
}

void Settings::Override(std::string_view key, std::string_view value) {
    json parsed = json::parse(value, nullptr, false);
    // Objects and arrays stay text, so an override is a single value: true becomes a boolean, but
    // [1] becomes the string "[1]".
    if (parsed.is_discarded() || parsed.is_object() || parsed.is_array()) parsed = std::string(value);
    // Dropping the old entry first moves a key that is set again to the end of the order.
    std::erase_if(overrides, [key](const auto& entry) { return entry.first == key; });
    overrides.emplace_back(std::string(key), std::move(parsed));
    loaded.reset();
}

std::string Settings::OverridesText() {
    json object = json::object();
    // The full path is one flat key here: "a/b" is not nested.
    for (const auto& [key, value] : overrides) object[key] = value;
    return object.dump();
}

bool Settings::SetOverridesText(std::string_view text) {
    const json object = json::parse(text, nullptr, false);
    // Checked before the clear, so unusable text leaves the present overrides as they were.
    if (object.is_discarded() || !object.is_object()) return false;
    overrides.clear();
    for (const auto& [key, value] : object.items()) overrides.emplace_back(key, value);
    loaded.reset();
    return true;
}

void Settings::ClearOverrides() {
    overrides.clear();
    loaded.reset();
}

}  // namespace Lumora::Core
