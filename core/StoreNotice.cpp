/*
 * Listens to the store's persisting signal and shows or hides one banner to match. The banner is
 * built on the first call that has to show it and is then reused by switching it on and off. The
 * listener number and the banner reference are shared by all calls, so Install and Uninstall act
 * on the same pair.
 */
#include "core/StoreNotice.h"

#include "core/LocalizedText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Store.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Core {

namespace {

// Zero stands for no listener; any other value is the handle needed to remove it.
int listener = 0;
Engine::Ref<Engine::GameObject> banner;

Engine::GameObject& MakeBanner() {
    Engine::GameObject& canvasObject = Engine::CreateGameObject("StoreNoticeCanvas");
    canvasObject.AddComponent<Engine::Canvas>().sortingOrder = StoreNotice::kCanvasSortingOrder;
    Engine::DontDestroyOnLoad(canvasObject);

    Engine::RectTransform& rect = Engine::CreateUiObject(StoreNotice::kObjectName, &canvasObject);
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.SetSize({900, 120});
    rect.SetAnchoredPosition({0, -36});
    auto& image = rect.gameObject().AddComponent<Engine::Image>();
    image.sprite = "UI/NoticeBanner";
    // A notice, not a control: touches go through to the scene below.
    image.raycastTarget = false;

    Engine::RectTransform& label = Engine::CreateUiObject("StoreNoticeText", &rect.gameObject());
    label.anchorMin = {0, 0};
    label.anchorMax = {1, 1};
    // The anchors span the banner, so this is an inset: 900 by 120 leaves 750 by 96 for the text.
    label.sizeDelta = {-150, -24};
    label.SetAnchoredPosition({50, 4});
    auto& text = label.gameObject().AddComponent<Engine::Text>();
    text.fontSize = 40;
    text.bold = true;
    text.color = Engine::Color::White();
    label.gameObject().AddComponent<LocalizedText>().SetWordId(StoreNotice::kWordId);
    return rect.gameObject();
}

}  // namespace

void StoreNotice::Install() {
    // A repeated Install must not add a second listener, but it still checks the current state
    // below.
    if (listener == 0)
        listener = Engine::Store::AddPersistingListener([](bool persisting) { Show(!persisting); });
    if (!Engine::Store::IsPersisting()) Show(true);
}

void StoreNotice::Uninstall() {
    if (listener != 0) Engine::Store::RemovePersistingListener(listener);
    listener = 0;
    banner = nullptr;
}

void StoreNotice::Show(bool shown) {
    // Hiding a banner that was never made must not build one.
    if (!banner && !shown) return;
    const bool made = !banner;
    if (made) banner = &MakeBanner();
    // Worked out before SetActive changes the active state. A new banner counts as appearing,
    // while a repeated show of a visible one does not restart the pop.
    const bool appears = shown && (made || !banner->activeSelf());
    banner->SetActive(shown);
    if (appears) {
        // Pops in with a little overshoot, as the game's other notices do.
        banner->transform().SetLocalScale(Engine::Vec3(0.6f, 0.6f, 1));
        Engine::Tweens::ScaleTo(*banner, Engine::Vec3::One(), 0.35f)
            .SetEase(Engine::Ease::OutBack)
            .SetIgnoreTimeScale();
    }
}

}  // namespace Lumora::Core
