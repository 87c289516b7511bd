/*
 * Runs the focus, typing and display of a one-line text field. Update refreshes the label and,
 * while the field is focused, checks for the back key or a press elsewhere before handing typed
 * bytes to Type, which stores the result through SetText. Focus changes go through
 * ActivateInputField and DeactivateInputField, which keep the count shared by all fields in step
 * for AnyFocused.
 */
#include "platform/engine/ui/InputField.h"

#include <cctype>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Engine {
namespace {

int& FocusedCount() {
    static int count = 0;
    return count;
}

// Counts the bytes that are not UTF-8 continuations (10xxxxxx), so the two bytes C3 A9 count as
// one.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Drops trailing continuation bytes until a lead byte has gone as well: E2 82 AC takes three pops.
void EraseLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool InputField::AnyFocused() {
    return FocusedCount() > 0;
}

// An unchanged value returns early, so a listener that sets the same text again does not loop.
// characterLimit and contentType are not applied here, only to typed input.
void InputField::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    RefreshVisuals();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusFrame_ = Time::frameCount();
    ++FocusedCount();
}

// The flag is cleared before the listeners run, so a nested call from one of them returns at once
// and the count drops only once.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    --FocusedCount();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent& event) {
    if (event.button == 0) ActivateInputField();
}

// Without this a disabled field would stay in the count and AnyFocused would remain true.
void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Update() {
    RefreshVisuals();
    if (!focused_) return;
    const InputFrame& input = Input::frame();
    if (input.backPressed) {
        DeactivateInputField();
        return;
    }
    // A press that lands elsewhere ends the edit; the press that focused us does not.
    if (input.pointerDown && Time::frameCount() != focusFrame_) {
        // The pressed object is often a graphic inside the field, so its ancestors are searched. A
        // press on no UI gives null and ends the edit.
        const EventSystem* events = EventSystem::current();
        const GameObject* pressed = events ? events->pressedObject() : nullptr;
        bool onThis = false;
        for (const GameObject* o = pressed; o; o = o->parent()) onThis = onThis || o == &gameObject();
        if (!onThis) {
            DeactivateInputField();
            return;
        }
    }
    if (!input.text.empty()) Type(input.text);
}

// Works on a copy and stores it once, so a batch of input raises onValueChanged at most once. The
// limit is checked per character: with a limit of 3 and "abc", typing "\bd" gives "abd".
void InputField::Type(std::string_view typed) {
    std::string next = text_;
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        const std::size_t length = std::min(SequenceLength(lead), typed.size() - i);
        const std::string_view one = typed.substr(i, length);
        i += length;
        if (lead == '\b') {
            EraseLastCodePoint(next);
        } else if (lead == '\n' || lead == '\r') {
            // Stored before the edit ends so that onEndEdit receives the final text; the rest of
            // the batch is dropped.
            SetText(next);
            DeactivateInputField();
            return;
        } else if (lead >= 0x20 && Accepts(lead) &&
                   (characterLimit <= 0 || CodePoints(next) < static_cast<std::size_t>(characterLimit))) {
            next += one;
        }
    }
    SetText(next);
}

// Only the lead byte arrives here. The check against 0x80 turns away multi-byte characters and
// keeps the argument within the range isdigit and isalnum accept.
bool InputField::Accepts(char32_t lead) const {
    switch (contentType) {
        case InputContentType::IntegerNumber:
            return lead < 0x80 && std::isdigit(static_cast<int>(lead));
        case InputContentType::Alphanumeric:
            return lead < 0x80 && std::isalnum(static_cast<int>(lead));
        case InputContentType::Standard:
            return lead != 0x7F;
    }
    return true;
}

void InputField::RefreshVisuals() {
    if (Text* label = textComponent.get()) {
        // The caret goes on a copy, so text_ and the listeners never see it.
        std::string shown = text_;
        // A caret that blinks twice a second while focused.
        if (focused_ && static_cast<long long>(Time::unscaledTime() * 2) % 2 == 0) shown += '|';
        if (label->text != shown) label->text = std::move(shown);
    }
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty() && !focused_);
}

}  // namespace Lumora::Engine
