/*
 * Turns a score into a bar fill, star markers that light up and a short flying star. Fill takes
 * the three thresholds and resets the bar, then UpdateProgressBar takes the running score; the
 * achieved flags keep a threshold from firing again until the next Fill. Percentages of the third
 * threshold drive both the fill and the first two marker positions, so these agree.
 */
#include "game/ui/ProgressBar.h"

#include "core/SoundManager.h"
#include "game/common/ProgressKeys.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

void ProgressStar::Awake() {
    if (Engine::Image* shown = image.get()) shown->sprite = offSprite;
}

void ProgressStar::Activate() {
    lit_ = true;
    if (Engine::Image* shown = image.get()) shown->sprite = onSprite;
    // The lit sprite shows at once, but the pop waits 1.1 s, just past the 1.05 s after which the
    // flying star is destroyed.
    Invoke(
        "ActivateAnim", [this] { ActivateAnim(); }, kPopDelay);
}

void ProgressStar::ActivateAnim() {
    if (auto* animator = gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("Pop");
}

void ProgressBar::Start() {
    // The boy for a chosen avatar, else the girl.
    const bool boy = Common::ProfileKeys::AvatarSelected.Get() != 0;
    if (Engine::GameObject* girl = girlAvatar.get()) girl->SetActive(!boy);
    if (Engine::GameObject* boyObject = boyAvatar.get()) boyObject->SetActive(boy);
}

void ProgressBar::Fill(int score1, int score2, int score3) {
    if (Engine::Image* bar = progressBarImage.get()) bar->fillAmount = 0;
    star1 = score1;
    star2 = score2;
    star3 = score3;
    // Needs the new thresholds in place, since the percentages divide by star3. A score of 0
    // lights nothing, so this call only empties the bar and places the markers.
    UpdateProgressBar(0);
    star1Achieved = star2Achieved = star3Achieved = false;
    for (const auto& star : {star1Image, star2Image, star3Image}) {
        if (ProgressStar* marker = star.get()) {
            // A pop still pending from before the reset would otherwise play on a marker that is
            // dim again.
            marker->CancelInvoke("ActivateAnim");
            if (marker->image) marker->image->sprite = marker->offSprite;
        }
    }
}

int ProgressBar::GetProgressValue(int value) const {
    // Integer division rounds down: 450 of 1200 gives 45000 / 1200 = 37. The zero check covers a
    // bar whose thresholds are not set yet.
    return star3 == 0 ? 0 : value * 100 / star3;
}

void ProgressBar::UpdateProgressBar(int score) {
    // Whole percents, full at the third threshold.
    if (Engine::Image* bar = progressBarImage.get())
        bar->fillAmount = std::min(1.0f, static_cast<float>(GetProgressValue(score)) / 100.0f);
    struct Threshold {
        int score;
        bool& achieved;
        const Engine::Ref<ProgressStar>& marker;
    };
    // In order, so a score passing two thresholds at once lights the first one first.
    for (const Threshold& t :
         {Threshold{star1, star1Achieved, star1Image}, Threshold{star2, star2Achieved, star2Image},
          Threshold{star3, star3Achieved, star3Image}}) {
        // The test for 0 keeps a threshold of 0 from lighting its star before anything is scored.
        if (score < t.score || t.achieved || score == 0) continue;
        // The reference writes through to the bar's own flag, so the next update skips this
        // threshold.
        t.achieved = true;
        if (ProgressStar* star = t.marker.get()) {
            star->Activate();
            EnableStarAnimation(*star);
        }
        if (Core::SoundManager* sound = Core::SoundManager::instance.get())
            sound->PlaySound("StarProgressBar");
    }
    PlaceMarkers();
}

void ProgressBar::PlaceMarkers() {
    Engine::Image* bar = progressBarImage.get();
    auto* barRect = bar ? bar->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!barRect || star3 <= 0) return;
    const float width = barRect->sizeDelta.x;
    // The left end of the bar, taking its anchored position as its centre.
    const Engine::Vec2 origin = barRect->anchoredPosition() - Engine::Vec2{width / 2, 0};
    const auto place = [&](const Engine::Ref<ProgressStar>& marker, float x) {
        ProgressStar* star = marker.get();
        auto* rect = star ? star->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
        if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    };
    // Whole percents of the bar, as the fill moves.
    const int percent1 = star1 * 100 / star3;
    // With star2 = 500, star3 = 1500 and a width of 400, this is 33 percent and the marker stands
    // 132 from the left end.
    const int percent2 = star2 * 100 / star3;
    place(star1Image, origin.x + width * static_cast<float>(percent1) / 100.0f);
    place(star2Image, origin.x + width * static_cast<float>(percent2) / 100.0f);
    // The third threshold is the full width, drawn 25 units inside the right end.
    place(star3Image, origin.x + width - 25);
}

void ProgressBar::EnableStarAnimation(const ProgressStar& star) {
    auto* markerRect = star.gameObject().GetComponent<Engine::RectTransform>();
    if (!markerRect) return;
    Engine::Image& flying =
        MakeImage("StarAnim", &gameObject(), "UI/Star", markerRect->anchoredPosition(), {90, 90});
    Engine::GameObject& object = flying.gameObject();
    // Holds just the latest flying star; when two thresholds pass at once, each delayed destroy
    // below still has its own reference.
    starAnimObj = &object;
    object.transform().SetLocalScale({0.2f, 0.2f, 1});
    // The timeline: grow to 1.6 until 0.25 s, settle to 1.0 by 0.5 s, fade from 0.55 s to 1.05 s,
    // then destroy.
    Engine::Tweens::ScaleTo(object, {1.6f, 1.6f, 1}, 0.25f).SetEase(Engine::Ease::Spring);
    Engine::Tweens::ScaleTo(object, {1.0f, 1.0f, 1}, 0.25f).SetDelay(0.25f);
    Engine::Tweens::AlphaTo(flying, 0.0f, 0.5f).SetDelay(0.55f);
    Engine::Ref<Engine::GameObject> ref(&object);
    Invoke(
        "StarAnimDone",
        [ref] {
            if (Engine::GameObject* done = ref.get()) Engine::Destroy(*done);
        },
        1.05);
}

}  // namespace Lumora::Game::UI
