#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

namespace Lumora::Engine {

class Graphic;
class Text;

enum class InputContentType { Standard, IntegerNumber, Alphanumeric };

// A one-line text entry. A click focuses it; while focused it takes the characters of
// Input::text() ('\b' erases the last character, '\n' or '\r' ends the edit). A press anywhere
// else, or the back key, also ends the edit; onEndEdit then receives the text.
class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit (counted in code points)
    InputContentType contentType = InputContentType::Standard;
    EventList<const std::string&> onValueChanged;
    EventList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // True while any field is focused: backends then open text entry (a soft keyboard).
    static bool AnyFocused();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Type(std::string_view typed);
    bool Accepts(char32_t c) const;
    void RefreshVisuals();

    std::string text_;
    bool focused_ = false;
    std::uint64_t focusFrame_ = 0;
};

}  // namespace Lumora::Engine
