/*
 * Refreshes the listed texts of a page when it is enabled or a caller asks, noting their word ids
 * on the way. The page that woke last holds the shared instance.
 */
#include "core/TextLocalisation.h"

#include "platform/engine/GameObject.h"

namespace Lumora::Core {

void TextLocalisation::Awake() {
    instance = this;
}

void TextLocalisation::OnDestroy() {
    // A newer page may have taken over, and its reference must survive this one's end.
    if (instance.get() == this) instance = nullptr;
}

void TextLocalisation::OnEnable() {
    RefreshLanguageForAllTexts();
}

void TextLocalisation::RefreshLanguageForAllTexts() {
    mystring.clear();
    for (const Engine::Ref<LocalizedText>& text : allPageTexts) {
        // Destroyed texts are skipped, so mystring can be shorter than allPageTexts.
        if (LocalizedText* localized = text.get()) {
            mystring.push_back(localized->wordId);
            localized->Refresh();
        }
    }
}

void TextLocalisation::CollectPageTexts(Engine::GameObject& root) {
    std::vector<LocalizedText*> found;
    root.GetComponentsInChildren(found, true);
    allPageTexts.assign(found.begin(), found.end());
}

}  // namespace Lumora::Core
