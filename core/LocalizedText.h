#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/locale/Localization.h"

namespace Lumora::Core {

// Keeps its object's Text on the word `wordId` in the current language: set on enable and again on
// every change of language while enabled.
class LocalizedText : public Engine::Behaviour {
public:
    std::string wordId;

    // Binds another word and shows it at once.
    void SetWordId(std::string id);
    void Refresh();

    // A word set after the component was added still shows from the first frame.
    void Start() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Locale::ListenerId listener_ = 0;
};

}  // namespace Lumora::Core
