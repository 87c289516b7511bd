#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace Lumora::Core {

// Base of the scene controllers of the match-3 screens. It opens popups by template path above a
// transparent blocker panel each, and keeps both in stacks: the last opened is on top and is the
// first to close.
class BaseScene : public Engine::Behaviour {
public:
    // How long a closed popup's blocker keeps catching the pointer while it fades.
    static constexpr float kPanelFadeTime = 0.2f;

    // The scene's UI canvas: popups and their panels become its children.
    Engine::Ref<Engine::GameObject> canvas;
    std::vector<Engine::Ref<Engine::GameObject>> currentPopups;
    std::vector<Engine::Ref<Engine::GameObject>> currentPanels;

    // Shows the template `popupName` ("Popups/...") a frame or more later and then calls `onOpened`
    // with its T component, before the popup's first frame. `darkenBackground` changes nothing:
    // every popup gets the same transparent blocker.
    template <class T>
    void OpenPopup(std::string popupName, std::function<void(T&)> onOpened = {},
                   bool darkenBackground = true) {
        std::function<void(Engine::GameObject&)> typed;
        if (onOpened) {
            typed = [onOpened = std::move(onOpened)](Engine::GameObject& popup) {
                if (T* component = popup.GetComponent<T>()) onOpened(*component);
            };
        }
        StartRoutine(OpenPopupAsync(std::move(popupName), std::move(typed)));
    }

    // Closes the topmost popup through its Close.
    void CloseCurrentPopup();
    // Bookkeeping of Popup::Close: pops the top of both stacks and fades the panel away.
    void ClosePopup();

    // The open popups that still exist, bottom first.
    std::vector<Engine::GameObject*> OpenPopups() const;

    // The back key's first use on a screen: closes what lies on top of it (the topmost popup) and
    // says whether there was anything; with nothing open the key asks whether to quit instead.
    virtual bool CloseTopmostOnBack();

    // Pages drawn above every scene outside the popup stack (the quit prompt, the menu ad) hold the
    // screen's own input as an open popup does; their owner says when one is shown.
    static void SetOverlayShown(std::function<bool()> shown) { overlayShown_ = std::move(shown); }
    static bool OverlayShown() { return overlayShown_ && overlayShown_(); }

private:
    static inline std::function<bool()> overlayShown_;

    Engine::Routine OpenPopupAsync(std::string popupName, std::function<void(Engine::GameObject&)> onOpened);
};

// Every open popup of every scene controller, each controller's stack bottom first; for tools
// such as the scene dump.
std::vector<Engine::GameObject*> OpenPopupsInStackOrder();

}  // namespace Lumora::Core
