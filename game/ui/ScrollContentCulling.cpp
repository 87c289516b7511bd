/*
 * Compares each child's vertical extent with the view and sets the alpha of its CanvasGroup to 1
 * or 0. Start makes a first pass, and LateUpdate repeats it once the content has moved vertically.
 */
#include "game/ui/ScrollContentCulling.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

void ScrollContentCulling::Start() {
    Cull();
}

void ScrollContentCulling::LateUpdate() {
    const Engine::ScrollRect* scroll = scrollRect.get();
    const Engine::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    // Until one pass has succeeded culled_ stays false, so a missing view is retried each frame.
    if (culled_ && content->anchoredPosition().y == lastContentY_) return;
    Cull();
}

void ScrollContentCulling::Cull() {
    const Engine::ScrollRect* scroll = scrollRect.get();
    Engine::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    // A scroll rect without a viewport of its own is measured by its own rectangle.
    const Engine::RectTransform* view =
        scroll ? (scroll->viewport ? scroll->viewport.get()
                                   : scroll->gameObject().GetComponent<Engine::RectTransform>())
               : nullptr;
    if (!content || !view) return;
    // Children hang from the content's bottom edge, which sits `contentY` above the view's bottom.
    const float contentY = content->anchoredPosition().y;
    const float viewHeight = view->rect().height;
    for (const auto& child : content->gameObject().children()) {
        const auto* rect = child->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        const float centre = contentY + rect->anchoredPosition().y;
        const float half = rect->size().y * 0.5f;
        // With a margin of 120, a child 200 high centred at -210 reaches up to -110 and is drawn;
        // centred at -230 it ends at -130 and is hidden.
        const bool visible = centre + half > -margin && centre - half < viewHeight + margin;
        auto* group = child->GetComponent<Engine::CanvasGroup>();
        if (!group) {
            // A child that has never been out of view needs no group, so one is added only when it
            // is first hidden.
            if (visible) continue;
            group = &child->AddComponent<Engine::CanvasGroup>();
        }
        group->alpha = visible ? 1.0f : 0.0f;
    }
    lastContentY_ = contentY;
    culled_ = true;
}

}  // namespace Lumora::Game::UI
