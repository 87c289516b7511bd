/*
 * Builds a small message card and runs two timed routines on it once it opens: one cycles the dots
 * after the message, the other closes the card. Neither waits for the other and the card has no
 * button, so the closing routine alone sets how long the message stays.
 */
#include "game/popups/RegenLevelPopup.h"

#include <string>

#include "core/FrameworkWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::Popups {

namespace {

constexpr Engine::Color kCream{0.99f, 0.95f, 0.88f, 1};
constexpr Engine::Color kPlum{0.36f, 0.16f, 0.42f, 1};
constexpr const char* kMessages[] = {"Regenerating level.", "Regenerating level..", "Regenerating level..."};

Engine::GameObject& BuildRegenLevelPopup(Engine::GameObject* parent) {
    Engine::RectTransform& rect = Engine::CreateUiObject("RegenLevelPopup", parent);
    rect.sizeDelta = {860, 360};
    Engine::GameObject& root = rect.gameObject();
    root.AddComponent<Engine::Image>().color = kCream;
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Engine::Animator>().entryState = "Open";
    auto& popup = root.AddComponent<RegenLevelPopup>();
    Engine::Text& label = Core::MakeLabel(&root, "Text", {0, 0}, {760, 200}, 56, kMessages[0], kPlum);
    label.bold = true;
    popup.text = &label;
    return root;
}

}  // namespace

void RegenLevelPopup::OnOpened() {
    StartRoutine(AnimateText());
    StartRoutine(CloseAfterDelay());
}

// The rounds only have to outlast the popup: 100 rounds of three messages at 0.4 seconds each make
// 120 seconds, while CloseAfterDelay closes after 3. A kOpenSeconds above 120 would leave the dots
// standing still on the last message.
Engine::Routine RegenLevelPopup::AnimateText() {
    for (int round = 0; round < kTextRounds; ++round) {
        for (const char* message : kMessages) {
            if (Engine::Text* label = text.get()) label->text = message;
            co_await Engine::Wait(kDotSeconds);
        }
    }
}

Engine::Routine RegenLevelPopup::CloseAfterDelay() {
    co_await Engine::Wait(kOpenSeconds);
    Close();
}

void RegisterRegenLevelPopup(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kRegenLevelPopupTemplate), BuildRegenLevelPopup);
}

}  // namespace Lumora::Game::Popups
