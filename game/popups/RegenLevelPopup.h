#pragma once

#include <string_view>

#include "core/Popup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

inline constexpr std::string_view kRegenLevelPopupTemplate = "Popups/RegenLevelPopup";

// Tells the player that the board, which has no move left, is being made anew; it closes by itself.
class RegenLevelPopup : public Core::Popup {
public:
    static constexpr double kDotSeconds = 0.4;
    static constexpr int kTextRounds = 100;
    static constexpr double kOpenSeconds = 3.0;

    Engine::Ref<Engine::Text> text;

protected:
    void OnOpened() override;

private:
    Engine::Routine AnimateText();
    Engine::Routine CloseAfterDelay();
};

// The popup's template, under kRegenLevelPopupTemplate.
void RegisterRegenLevelPopup(Engine::Engine& engine);

}  // namespace Lumora::Game::Popups
