#include "core/LocalizedText.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Core {

void LocalizedText::SetWordId(std::string id) {
    wordId = std::move(id);
    Refresh();
}

void LocalizedText::Refresh() {
    if (wordId.empty()) return;
    if (auto* text = gameObject().GetComponent<Engine::Text>()) text->text = Platform::Locale::Text(wordId);
}

void LocalizedText::Start() {
    Refresh();
}

void LocalizedText::OnEnable() {
    Refresh();
    // A disabled text catches up on its next enable, so only enabled ones listen.
    listener_ = Platform::Locale::AddLanguageChangeListener([this] { Refresh(); });
}

void LocalizedText::OnDisable() {
    Platform::Locale::RemoveLanguageChangeListener(listener_);
    listener_ = 0;
}

}  // namespace Lumora::Core
