#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Platform::Locale {

// The game's words in every supported language. Each language has a folder of JSON files under
// "Localization/<Language>/" in the resources, one flat object wordId -> text per file; a
// language's files are merged. Main thread only.

// "English", "French", "Spanish", in that order; positions in this list are language indices.
const std::vector<std::string>& SupportedLanguages();

// The word in the current language; else its English word; else the id itself. The reference stays
// valid until the next Load.
const std::string& Text(std::string_view wordId);

// Switches to the language at `position` of SupportedLanguages() and keeps the position in the store
// ("LanguageSaveFile"). False, and nothing changes, for a position the list lacks.
bool SetLanguageByIndex(int position);
int CurrentLanguageIndex();
// Tells the listeners again that the current language applies, so every text re-reads its word.
void ReapplyCurrentLanguage();

// Called after every switch of language (and every re-apply). Remove by the returned id.
using ListenerId = int;
ListenerId AddLanguageChangeListener(std::function<void()> listener);
void RemoveLanguageChangeListener(ListenerId id);

// Reads the words from `folder` (one sub-folder per language) and restores the language saved in the
// store, English when none is saved. A file that is not a flat object of texts is skipped with a log
// line; so is a word a second file of the same language gives again. Loads from the resources'
// "Localization" folder on the first lookup when nothing was loaded yet.
void Load(const std::string& folder);
void LoadFromResources();

}  // namespace Lumora::Platform::Locale
