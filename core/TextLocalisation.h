#pragma once

#include <string>
#include <vector>

#include "core/LocalizedText.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

// Re-reads every text of a page from the localisation table: when it becomes active, and when the
// language panel asks after a pick.
class TextLocalisation : public Engine::Behaviour {
public:
    static inline Engine::Ref<TextLocalisation> instance;

    std::vector<Engine::Ref<LocalizedText>> allPageTexts;
    // The word ids of the last refresh, in page order.
    std::vector<std::string> mystring;

    void RefreshLanguageForAllTexts();
    // Takes every localised text under `root`, hidden ones included, as the page's texts.
    void CollectPageTexts(Engine::GameObject& root);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Lumora::Core
