/*
 * Turns each frame's pointer state into calls on UI handlers. Process, which Awake registers to
 * run before updates, raycasts for the wheel and for a new press, then remembers the press, click
 * and drag targets until release. Raycast walks the root canvases from the top, HitInSubtree
 * searches one canvas, and FindHandler climbs from the hit graphic to the component that takes the
 * event. The remembered targets are read again at each step, and a null one simply finds no
 * handler.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PartKinds.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Engine {
namespace {

// Held in a function so that the reference is built on first use, whatever the order of static
// initialisation across files.
Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}

// The topmost raycast target in `object`'s subtree (drawn last is on top), or null.
Graphic* HitInSubtree(const GameObject& object, const ElementFrame& frame, Vec2 screen) {
    if (!object.activeSelf()) return nullptr;
    // A group that lets pointers through removes its whole subtree from the search, so a nested
    // group cannot turn hits back on.
    if (const auto* group = FindPart<CanvasGroup>(object, kPartCanvasGroup);
        group && !group->blocksRaycasts) {
        return nullptr;
    }
    if (FindPart<RectMask>(object, kPartRectMask) && !frame.Contains(screen)) return nullptr;
    const auto& children = object.children();
    // Children draw over their parent and later siblings over earlier ones, so the search runs
    // backwards and tries this object's own graphics last. Children may reach outside the parent's
    // rectangle, which is why only a mask stops the descent.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = HitInSubtree(**it, ChildFrame(frame, **it), screen)) return hit;
    }
    for (const auto& component : object.components()) {
        if (!(PartKindsOf(*component) & kPartGraphic)) continue;
        auto* graphic = static_cast<Graphic*>(component.get());
        if (graphic->enabled() && graphic->raycastTarget && frame.Contains(screen)) return graphic;
    }
    return nullptr;
}

// The nearest component implementing `Handler` from `object` up to its canvas.
template <class Handler>
Handler* FindHandler(GameObject* object) {
    // The root canvas itself is still searched before the climb stops. A null start gives null, so
    // callers can pass a target without checking it.
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (!component->enabled()) continue;
            if (auto* handler = ComponentCast<Handler>(component.get())) return handler;
        }
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}

// The handler interfaces do not derive from Component, so getting back to the owning object takes
// a dynamic_cast across the component's bases.
template <class Handler>
GameObject* HandlerObject(GameObject* object) {
    Handler* handler = FindHandler<Handler>(object);
    return handler ? &dynamic_cast<Component*>(handler)->gameObject() : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    return Current().get();
}

EventSystem& EventSystem::EnsureInstalled() {
    if (EventSystem* existing = Current().get()) return *existing;
    GameObject& object = CreateGameObject("EventSystem");
    DontDestroyOnLoad(object);
    EventSystem& system = object.AddComponent<EventSystem>();
    Current() = Ref<EventSystem>(system);
    return system;
}

void EventSystem::Awake() {
    Current() = Ref<EventSystem>(this);
    // The callback captures `this`, so OnDestroy has to remove it before the object goes away.
    systemId_ = Engine::Get().AddSystem(FramePhase::BeforeUpdate, [this](double, double) { Process(); });
}

void EventSystem::OnDestroy() {
    if (Engine::Exists()) Engine::Get().RemoveSystem(systemId_);
    // Another instance may have become current since; only the one still registered clears the
    // reference.
    if (Current().get() == this) Current() = nullptr;
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    const std::vector<Canvas*> canvases = RootCanvasesInDrawOrder();
    // Canvases behind the world are still under every canvas in front of it.
    std::vector<Canvas*> order;
    // With a draw order of A (above world), B (behind) and C (above), the search order becomes C,
    // A, B.
    for (Canvas* c : canvases) {
        if (c->renderAboveWorld) order.push_back(c);
    }
    std::reverse(order.begin(), order.end());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->renderAboveWorld) order.push_back(*it);
    }
    for (Canvas* canvas : order) {
        if (Graphic* hit = HitInSubtree(canvas->gameObject(), CanvasFrame(*canvas), screen)) return hit;
    }
    return nullptr;
}

void EventSystem::Process() {
    const InputFrame& input = Input::frame();
    const Vec2 position = input.pointerPosition;
    // Built anew at each call, so every event carries the values of pressPosition_, lastPosition_
    // and pressed_ at that moment.
    auto event = [&] {
        PointerEvent e;
        e.position = position;
        e.pressPosition = pressPosition_;
        e.delta = position - lastPosition_;
        e.pressTarget = pressed_.get();
        return e;
    };

    // The wheel goes to what lies under the pointer, pressed or not.
    if (input.wheel != 0) {
        if (Graphic* hit = Raycast(position)) {
            if (auto* handler = FindHandler<ScrollHandler>(&hit->gameObject()))
                handler->OnScroll(event(), input.wheel);
        }
    }

    // A new press resets everything first, so nothing is left over from a press whose release was
    // not seen.
    if (input.pointerDown) {
        pressOnUi_ = false;
        dragging_ = false;
        pressed_ = nullptr;
        clickTarget_ = nullptr;
        dragTarget_ = nullptr;
        if (Graphic* hit = Raycast(position)) {
            pressOnUi_ = true;
            pressed_ = Ref<GameObject>(hit->gameObject());
            pressPosition_ = position;
            // Set before OnPointerDown so that its delta is zero.
            lastPosition_ = position;
            clickTarget_ = Ref<GameObject>(HandlerObject<PointerClickHandler>(pressed_.get()));
            dragTarget_ = Ref<GameObject>(HandlerObject<DragHandler>(pressed_.get()));
            if (auto* handler = FindHandler<PointerDownHandler>(pressed_.get()))
                handler->OnPointerDown(event());
        }
    }
    // A press that missed the UI leaves here with the pointer unconsumed, and the world can have
    // it. A press on the UI is consumed on every frame up to and including its release, wherever
    // the pointer goes.
    if (!pressOnUi_) return;
    Input::ConsumePointer();

    // Scales the threshold to real pixels: 20 units are 10 pixels on a 540-wide screen and 40 on a
    // 2160-wide one.
    const float threshold = dragThreshold * static_cast<float>(Screen::width()) / 1080.0f;
    // The release frame counts too, so a fast flick that crosses the threshold just as it ends
    // still begins, moves and ends a drag.
    if (input.pointerHeld || input.pointerUp) {
        if (!dragging_ && dragTarget_ && (position - pressPosition_).Length() >= threshold) {
            dragging_ = true;
            clickTarget_ = nullptr;  // a drag is not a click
            if (auto* handler = FindHandler<DragHandler>(dragTarget_.get())) handler->OnBeginDrag(event());
        }
        if (dragging_ && !(position == lastPosition_)) {
            if (auto* handler = FindHandler<DragHandler>(dragTarget_.get())) handler->OnDrag(event());
        }
    }
    if (input.pointerUp) {
        // Handlers see OnPointerUp first, then either OnEndDrag or OnPointerClick, not both.
        if (auto* handler = FindHandler<PointerUpHandler>(pressed_.get())) handler->OnPointerUp(event());
        if (dragging_) {
            if (auto* handler = FindHandler<DragHandler>(dragTarget_.get())) handler->OnEndDrag(event());
        } else if (clickTarget_) {
            // Compares the objects that handle the click, not the graphics hit: pressing a
            // button's label and releasing on its icon is still a click.
            Graphic* hit = Raycast(position);
            GameObject* releasedOn = hit ? HandlerObject<PointerClickHandler>(&hit->gameObject()) : nullptr;
            if (releasedOn == clickTarget_.get()) {
                if (auto* handler = FindHandler<PointerClickHandler>(clickTarget_.get()))
                    handler->OnPointerClick(event());
            }
        }
        pressOnUi_ = false;
        dragging_ = false;
        pressed_ = nullptr;
        clickTarget_ = nullptr;
        dragTarget_ = nullptr;
    }
    lastPosition_ = position;
}

}  // namespace Lumora::Engine
