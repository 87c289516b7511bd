/*
 * Shows queued messages one at a time on a single pill that is built once and reused. Show makes
 * the layer if needed and passes the text on to the queue; ShowNext takes the front entry,
 * animates it and is called again by the end of its own sequence. The showing_ flag marks that
 * this chain is running, so a new toast starts it only when it is idle. Awake has to build the
 * pill and label before anything can be shown.
 */
#include "core/ToastMessage.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Core {

namespace {

constexpr float kPopScale = 0.85f;

}  // namespace

ToastMessage& ToastMessage::Install() {
    // One layer serves every caller; Awake sets this reference, so later calls end here.
    if (ToastMessage* live = instance.get()) return *live;
    Engine::GameObject& canvasObject = Engine::CreateGameObject(kCanvasName);
    canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kCanvasSortingOrder;
    Engine::DontDestroyOnLoad(canvasObject);
    return canvasObject.AddComponent<ToastMessage>();
}

void ToastMessage::Show(std::string text) {
    Install().showToastOnUiThread(std::move(text));
}

void ToastMessage::Awake() {
    instance = this;

    Engine::RectTransform& pill = Engine::CreateUiObject(kPillName, &gameObject());
    pill.anchorMin = pill.anchorMax = {0.5f, 0.0f};
    pill.pivot = {0.5f, 0.5f};
    pill.SetSize({900, 150});
    pill.SetAnchoredPosition({0, 300});
    auto& image = pill.gameObject().AddComponent<Engine::Image>();
    image.sprite = "UI/ToastPill";
    image.raycastTarget = false;
    auto& group = pill.gameObject().AddComponent<Engine::CanvasGroup>();
    // Together with the image's raycast setting, this keeps the pill from taking touches.
    group.blocksRaycasts = false;
    group.interactable = false;

    Engine::RectTransform& label = Engine::CreateUiObject(kObjectName, &pill.gameObject());
    label.anchorMin = {0, 0};
    label.anchorMax = {1, 1};
    // An inset from the stretched anchors: the 900 by 150 pill leaves 790 by 120 for the text.
    label.sizeDelta = {-110, -30};
    label.SetAnchoredPosition({0, 4});
    auto& text = label.gameObject().AddComponent<Engine::Text>();
    text.fontSize = 40;
    text.bold = true;
    text.color = Engine::Color::White();

    pill_ = &pill.gameObject();
    group_ = &group;
    label_ = &text;
    // Hidden until ShowNext has a message for it.
    pill.gameObject().SetActive(false);
}

void ToastMessage::showToastOnUiThread(std::string text) {
    toastString = std::move(text);
    showToast();
}

void ToastMessage::showToast() {
    Engine::Log::Info("Toast: " + toastString);
    // The queue gets its own copy, because the next post overwrites toastString.
    queue_.push_back(toastString);
    // While a toast is up, the end of its sequence fetches this one; starting it here would
    // replace the visible text too early.
    if (!showing_) ShowNext();
}

void ToastMessage::ShowNext() {
    // The end of the chain: clearing showing_ lets the next post start it again. If a part of the
    // pill is gone, the waiting texts stay queued.
    if (queue_.empty() || !pill_ || !group_ || !label_) {
        showing_ = false;
        if (pill_) pill_->SetActive(false);
        if (label_) label_->text.clear();
        return;
    }
    showing_ = true;
    label_->text = std::move(queue_.front());
    queue_.pop_front();
    pill_->SetActive(true);
    // Set before the tweens start, so the pill begins clear and slightly small instead of flashing
    // at the last toast's end state.
    group_->alpha = 0;
    pill_->transform().SetLocalScale(Engine::Vec3(kPopScale, kPopScale, 1));

    // The callbacks hold references and test them, since the layer may be destroyed while a toast
    // is on screen.
    Engine::Ref<Engine::CanvasGroup> group = group_;
    const auto setAlpha = [group](float alpha) {
        if (group) group->alpha = alpha;
    };
    Engine::Ref<ToastMessage> self = this;
    // A paused game (time scale 0) still shows its confirmations.
    Engine::Tweens::ScaleTo(*pill_, Engine::Vec3::One(), kFadeSeconds * 2)
        .SetEase(Engine::Ease::OutBack)
        .SetIgnoreTimeScale();
    // The sequence lasts 0.2 fading in, 1.6 holding and 0.2 fading out, 2.0 in all. The scale pop
    // runs beside it for 0.4, so it ends early in the hold.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Value(*pill_, 0, 1, kFadeSeconds, setAlpha))
        .AppendInterval(kShortDuration - 2 * kFadeSeconds)
        .Append(Engine::Tweens::Value(*pill_, 1, 0, kFadeSeconds, setAlpha))
        .AppendCall([self] {
            // Runs after the fade-out, either showing the next text or hiding the pill.
            if (self) self->ShowNext();
        })
        .SetIgnoreTimeScale();
}

}  // namespace Lumora::Core
