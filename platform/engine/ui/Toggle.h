#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

namespace Lumora::Engine {

class Graphic;
class ToggleGroup;

// An on/off control. Its `graphic` (a check mark) is enabled while on. In a group, turning one
// toggle on turns the others off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies listeners only when the value changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Lumora::Engine
