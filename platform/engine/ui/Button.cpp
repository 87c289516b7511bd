/*
 * Passes a click on to the listeners only for button 0 while interactable.
 */
#include "platform/engine/ui/Button.h"

namespace Lumora::Engine {

void Button::OnPointerClick(const PointerEvent& event) {
    if (event.button != 0 || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Lumora::Engine
