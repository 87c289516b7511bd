/*
 * Counts down from the chest's last restart to the moment it is ready again. Start loads the
 * stored moment, ChestClick replaces it, and Update turns it into a label each time it runs. The
 * label goes to the text, to the strip's visibility and to the shared spinTimer.
 */
#include "game/ui/ChestTimer.h"

#include <cmath>
#include <cstdio>

#include "game/common/ProgressKeys.h"
#include "platform/engine/Clock.h"

namespace Lumora::Game::UI {

using Common::DailyBonusKeys::LastSpinWheelOpen;

namespace {

std::uint64_t NowTicks() {
    const std::int64_t ticks = Engine::Clock::Now().ticks;
    // Clamped before the cast, as a negative value would become a huge unsigned one.
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
}

}  // namespace

double ChestTimer::RemainingSeconds(float msToWait, std::uint64_t lastOpen, std::uint64_t now) {
    // Whole milliseconds gone, as ticks of 100 ns truncate to them.
    const std::uint64_t gone = now > lastOpen ? (now - lastOpen) / 10'000 : 0;
    // For a period of 10,800,000 ms with one hour gone, 36,000,000,000 ticks make 3,600,000 ms,
    // which leaves 7200 seconds.
    return (static_cast<double>(msToWait) - static_cast<double>(gone)) / 1000.0;
}

std::string ChestTimer::Label(double remainingSeconds) {
    // Written as a negated test so that NaN counts as ready too; exactly 0 still gives "0:00:0".
    if (!(remainingSeconds >= 0)) return {};
    // Rounded once as a whole, so 59.6 seconds shows as the next minute rather than as a 60th second.
    const auto total = static_cast<long long>(std::llround(remainingSeconds));
    char text[32];
    // 3725.4 seconds round to 3725 and show as "1:02:5".
    std::snprintf(text, sizeof text, "%lld:%02lld:%lld", total / 3600, total % 3600 / 60, total % 60);
    return text;
}

void ChestTimer::Awake() {
    instance = Engine::Ref<ChestTimer>(this);
}

void ChestTimer::OnDestroy() {
    // A newer timer may have taken over the shared instance; its label must not be cleared by the
    // old one.
    if (instance.get() != this) return;
    instance = nullptr;
    spinTimer.clear();
}

void ChestTimer::Start() {
    // Absent or unreadable: never opened, so ready.
    const auto stored = LastSpinWheelOpen.Get();
    lastSpinwheelOpen = stored && stored->ticks > 0 ? static_cast<std::uint64_t>(stored->ticks) : 0;
}

void ChestTimer::ChestClick() {
    const Engine::DateTime now = Engine::Clock::Now();
    lastSpinwheelOpen = NowTicks();
    LastSpinWheelOpen.Set(now);
}

void ChestTimer::Update() {
    const std::string label = lastSpinwheelOpen == 0
                                  ? std::string()
                                  : Label(RemainingSeconds(msToWait, lastSpinwheelOpen, NowTicks()));
    if (Engine::Text* text = spinwheelTimer.get(); text && text->text != label) text->text = label;
    // Equal values mean the strip is in the wrong state, such as active with an empty label, so
    // SetActive is called only on a change.
    if (Engine::GameObject* shown = strip.get(); shown && shown->activeSelf() == label.empty())
        shown->SetActive(!label.empty());
    spinTimer = label;
}

}  // namespace Lumora::Game::UI
