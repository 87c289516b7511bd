/*
 * Keeps the words of every supported language in memory and answers lookups in the current one.
 * All state sits in one function-local table: Load fills it from the JSON files and picks the
 * saved language, and lookups or switches reach it through LoadedTable, which loads on first use.
 * Listeners are told after a load, a real switch or a re-apply, and by then the table already
 * holds the new state.
 */
#include "platform/locale/Localization.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/ListenerList.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"

namespace Lumora::Platform::Locale {
namespace {

namespace fs = std::filesystem;
using Words = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view kSaveKey = "LanguageSaveFile";
// An index into SupportedLanguages(), so it has to follow if that list is reordered; positions
// already saved in the store would shift meaning as well.
constexpr int kEnglish = 0;

struct Table {
    bool loaded = false;
    int current = kEnglish;
    std::vector<Words> words;  // one per supported language
    Words unknown;             // ids looked up without any word, kept so Text can return a reference
    // Load leaves this list alone, so registrations survive a reload.
    Engine::ListenerList<> listeners;
};

Table& TheTable() {
    static Table table;
    return table;
}

// All or nothing: one value that is not a string discards the whole file, including the words read
// before it.
std::optional<Words> ReadWordFile(const fs::path& file) {
    std::string error;
    const std::optional<std::string> text =
        Engine::ReadBoundedFile(file.string(), Engine::Resources::kTextLimit, error);
    if (!text) {
        Engine::Log::Warning("Localization: cannot read " + file.string() + " (" + error + "); skipped");
        return std::nullopt;
    }
    // The false turns exceptions off, so malformed JSON comes back as a discarded value that the
    // next test catches.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Engine::Log::Warning("Localization: " + file.string() + " is not a JSON object; skipped");
        return std::nullopt;
    }
    Words words;
    for (const auto& [id, value] : document.items()) {
        if (!value.is_string()) {
            Engine::Log::Warning("Localization: word \"" + id + "\" in " + file.string() +
                                 " is not a text; file skipped");
            return std::nullopt;
        }
        words.emplace(id, value.get<std::string>());
    }
    return words;
}

// A missing folder gives an empty map instead of an error. The language keeps its slot that way,
// and its lookups fall through to English.
Words ReadLanguage(const fs::path& folder) {
    Words merged;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        Engine::Log::Warning("Localization: no folder " + folder.string());
        return merged;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Sorted, so a word given twice resolves the same way on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::optional<Words> words = ReadWordFile(file);
        if (!words) continue;
        for (auto& [id, text] : *words) {
            // emplace never overwrites. If a.json and b.json both give "ok", the text from a.json
            // stays and b.json's other words are still merged.
            if (!merged.emplace(id, std::move(text)).second) {
                Engine::Log::Warning("Localization: word \"" + id + "\" in " + file.string() +
                                     " is given by an earlier file; the earlier one is kept");
            }
        }
    }
    return merged;
}

// The position saved by the last switch; English when none was saved or the number is one the list
// lacks (a store written by another version, or edited by hand).
int SavedLanguage() {
    // The default of -1 fails the range test just as a saved 3 does with three languages, so both
    // end as English.
    const int saved = Engine::Store::GetInt(kSaveKey, -1);
    return saved >= 0 && saved < static_cast<int>(SupportedLanguages().size()) ? saved : kEnglish;
}

Table& LoadedTable() {
    Table& table = TheTable();
    if (!table.loaded) LoadFromResources();
    return table;
}

}  // namespace

const std::vector<std::string>& SupportedLanguages() {
    static const std::vector<std::string> languages{"English", "French", "Spanish"};
    return languages;
}

// Clearing the maps ends the life of every reference Text has returned. The loop pushes one map
// per language in list order, which is what lets a language index address words directly.
void Load(const std::string& folder) {
    Table& table = TheTable();
    table.words.clear();
    table.unknown.clear();
    for (const std::string& language : SupportedLanguages()) {
        table.words.push_back(ReadLanguage(fs::path(folder) / language));
    }
    table.current = SavedLanguage();
    // Set before the listeners run: they are likely to call Text, which would otherwise find the
    // table unloaded and start another load.
    table.loaded = true;
    table.listeners.Notify();
}

void LoadFromResources() {
    Load(Engine::Resources::Root() + "/Localization");
}

const std::string& Text(std::string_view wordId) {
    Table& table = LoadedTable();
    for (const int language : {table.current, kEnglish}) {
        const Words& words = table.words[static_cast<std::size_t>(language)];
        if (auto found = words.find(wordId); found != words.end()) return found->second;
    }
    // The id itself becomes the stored text. Map entries do not move when others are added, so
    // references handed out earlier stay good.
    auto found = table.unknown.find(wordId);
    if (found == table.unknown.end())
        found = table.unknown.emplace(std::string(wordId), std::string(wordId)).first;
    return found->second;
}

bool SetLanguageByIndex(int position) {
    // Loading comes first, since a load after the assignment would put the saved language back
    // over the new one.
    Table& table = LoadedTable();
    if (position < 0 || position >= static_cast<int>(SupportedLanguages().size())) {
        Engine::Log::Warning("Localization: no language at position " + std::to_string(position));
        return false;
    }
    const bool changed = position != table.current;
    table.current = position;
    // Saved even when the position is unchanged, which also replaces an invalid stored number;
    // listeners hear only of a real change.
    Engine::Store::SetInt(kSaveKey, position);
    if (changed) table.listeners.Notify();
    return true;
}

int CurrentLanguageIndex() {
    return LoadedTable().current;
}

void ReapplyCurrentLanguage() {
    LoadedTable().listeners.Notify();
}

ListenerId AddLanguageChangeListener(std::function<void()> listener) {
    // Uses TheTable and not LoadedTable, so registering a listener does not read the word files.
    return TheTable().listeners.Add(std::move(listener));
}

void RemoveLanguageChangeListener(ListenerId id) {
    TheTable().listeners.Remove(id);
}

}  // namespace Lumora::Platform::Locale
