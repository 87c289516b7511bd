/*
 * Opens and closes popups over two stacks, one of popups and one of the blocker panels behind
 * them. Opening is a routine that waits a frame, creates the panel and then the popup, and hands
 * the popup to the caller's callback. Closing starts at the popup's own Close where it has one,
 * and ClosePopup then does the popping and the fade. The back key and the listing of open popups
 * both read the stack through OpenPopups, which leaves out objects that no longer exist.
 */
#include "core/BaseScene.h"

#include "core/PanelFade.h"
#include "core/Popup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Core {

using Engine::GameObject;
using Engine::Ref;

// The name and the callback are taken by value because the routine outlives the call that started
// it; references could dangle after the first wait.
Engine::Routine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(GameObject&)> onOpened) {
    // Templates load asynchronously: ready on the next frame.
    co_await Engine::NextFrame();
    GameObject* parent = canvas.get();
    if (!parent) {
        Engine::Log::Error("Scene '" + gameObject().name + "' has no canvas for popup '" + popupName + "'");
        co_return;
    }
    if (!Engine::Engine::Get().HasTemplate(popupName)) {
        Engine::Log::Error("No popup template '" + popupName + "'");
        co_return;
    }

    // The panel is made before the popup under the same parent, so the popup lies above it.
    // Anchors from 0 to 1 with no extra size make it cover the whole canvas.
    Engine::RectTransform& panelRect = Engine::CreateUiObject("Panel", parent);
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.pivot = {0.5f, 0.5f};
    panelRect.sizeDelta = {0, 0};
    GameObject& panel = panelRect.gameObject();
    panel.AddComponent<Engine::Image>().color = {0, 0, 0, 0};
    currentPanels.emplace_back(&panel);

    GameObject* popup = Engine::Instantiate(popupName, parent);
    if (!popup) co_return;
    if (auto* component = popup->GetComponent<Popup>()) component->parentScene = this;
    // The callback runs before the popup is pushed, so OpenPopups does not list it yet at this
    // point.
    if (onOpened) onOpened(*popup);
    currentPopups.emplace_back(popup);
}

void BaseScene::CloseCurrentPopup() {
    if (currentPopups.empty()) return;
    GameObject* top = currentPopups.back().get();
    Popup* popup = top ? top->GetComponent<Popup>() : nullptr;
    if (popup) {
        popup->Close();
    } else {
        // With no Popup component there is no Close to call, so the stacks are popped directly.
        ClosePopup();
    }
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    Ref<GameObject> top = currentPopups.back();
    currentPopups.pop_back();
    if (!top || currentPanels.empty()) return;
    Ref<GameObject> panel = currentPanels.back();
    currentPanels.pop_back();
    if (!panel) return;
    // The lambda holds a Ref and not a plain pointer, so a panel destroyed during the fade is
    // found gone instead of being destroyed twice.
    auto remove = [panel] {
        if (GameObject* object = panel.get()) Engine::Destroy(*object);
    };
    // The panel keeps catching the pointer until the fade ends; a hidden controller cannot run the
    // fade, so its panel goes at once.
    if (!StartRoutine(FadeImageAlpha(panel->GetComponent<Engine::Image>(), 0, kPanelFadeTime, remove)))
        remove();
}

bool BaseScene::CloseTopmostOnBack() {
    const std::vector<GameObject*> open = OpenPopups();
    if (open.empty()) return false;
    // A popup already on its way out takes the key too, so one press never closes two.
    const Popup* top = open.back()->GetComponent<Popup>();
    if (!top || !top->isClosing()) CloseCurrentPopup();
    return true;
}

std::vector<GameObject*> BaseScene::OpenPopups() const {
    std::vector<GameObject*> open;
    for (const auto& ref : currentPopups) {
        if (GameObject* popup = ref.get()) open.push_back(popup);
    }
    return open;
}

std::vector<GameObject*> OpenPopupsInStackOrder() {
    std::vector<GameObject*> open;
    if (!Engine::Engine::Exists()) return open;
    for (BaseScene* scene : Engine::Engine::Get().FindObjectsOfType<BaseScene>()) {
        for (GameObject* popup : scene->OpenPopups()) open.push_back(popup);
    }
    return open;
}

}  // namespace Lumora::Core
