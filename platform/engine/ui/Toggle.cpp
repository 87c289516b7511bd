/*
 * Keeps toggles and their groups in step. A toggle registers with its group while enabled, and
 * turning it on makes the group turn its other registered toggles off through SetIsOn. The group's
 * allowSwitchOff flag is raised during such sweeps, because SetIsOn would otherwise refuse to turn
 * off the active toggle.
 */
#include "platform/engine/ui/Toggle.h"

#include <algorithm>

#include "platform/engine/ui/Graphic.h"

namespace Lumora::Engine {

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(newGroup);
    // A disabled toggle only remembers the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->Register(*this);
        if (isOn_) newGroup->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    // The group's last toggle on stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && g->ActiveToggle() == this) return;
    // Stored before the group and listeners are told, so they already read the new state. The
    // other toggles' events come before this one's.
    isOn_ = on;
    RefreshGraphic();
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent& event) {
    if (event.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    RefreshGraphic();
    if (ToggleGroup* g = group_.get()) {
        g->Register(*this);
        if (isOn_) g->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_) {
        // The first in registration order wins; references to destroyed toggles are skipped.
        if (t && t->isOn()) return t.get();
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy, since a listener may register or unregister toggles during the sweep.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (t) t->SetIsOn(false, notify);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also clears out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        // Turning a toggle off does not call back into the group, so the sweep cannot recurse by
        // itself.
        if (t && t.get() != &on) t->SetIsOn(false, notify);
    }
    allowSwitchOff = allowed;
}

}  // namespace Lumora::Engine
