#pragma once

#include <string_view>

#include "core/Popup.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Core {

// A message box with a title and a body; its OK and close buttons both close it.
class AlertPopup : public Popup {
public:
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> bodyText;

    void SetTitle(std::string_view text);
    void SetText(std::string_view text);
};

}  // namespace Lumora::Core
