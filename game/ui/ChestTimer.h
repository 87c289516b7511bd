#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// The countdown of the map's chest: it restarts after every prize of the wheel and shows the time left
// as H:MM:S; ready, it shows nothing. Purely a display: it grants and blocks nothing. The moment it
// last restarted lives in the store, so the countdown goes on across scenes and restarts of the game.
class ChestTimer : public Engine::Behaviour {
public:
    // The period of the chest: three hours.
    static constexpr float kDefaultPeriodMs = 3 * 60 * 60 * 1000.0f;

    static inline Engine::Ref<ChestTimer> instance;
    // The label's text while counting, empty when ready or when no chest is shown.
    static inline std::string spinTimer;

    float msToWait = kDefaultPeriodMs;
    // Local ticks of the last restart; 0: never (ready).
    std::uint64_t lastSpinwheelOpen = 0;
    Engine::Ref<Engine::Text> spinwheelTimer;
    // The strip behind the label, shown while counting.
    Engine::Ref<Engine::GameObject> strip;

    // Restarts the countdown from now and stores the moment.
    void ChestClick();

    // Seconds left of a period of `msToWait` started at `lastOpen`, now being `now` (local ticks); below
    // zero once ready. A clock that now reads earlier than the start counts as no time gone.
    static double RemainingSeconds(float msToWait, std::uint64_t lastOpen, std::uint64_t now);
    // H:MM:S: whole hours, two-digit minutes, the seconds rounded to a whole number without a leading
    // zero; empty when ready.
    static std::string Label(double remainingSeconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Lumora::Game::UI
