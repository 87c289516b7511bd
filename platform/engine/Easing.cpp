/*
 * Computes easing curves and finds them by enum value or by name, all through one table. Evaluate
 * and Name use the enum's number as the row index, so row order matters, while FromName scans the
 * names. Many rows hold only an ease-in curve passed through OutOf or InOutOf; curves that need
 * other constants for a form have a function of their own.
 */
#include "platform/engine/Easing.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/engine/EnumTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine::Easing {
namespace {

constexpr float kBack = 1.70158f;
// About 2.595. The in-out curve draws each half at half height, which would otherwise shrink the
// overshoot.
constexpr float kBackInOut = kBack * 1.525f;

// Builds the other two forms from an ease-in curve.
template <Function In>
float OutOf(float t) {
    // Turns the curve half a turn about its centre: InQuad at 0.25 becomes 1 - 0.75 * 0.75 =
    // 0.4375.
    return 1 - In(1 - t);
}
template <Function In>
float InOutOf(float t) {
    // Two half-size copies that meet at 0.5. InQuad at 0.75 takes the second: 1 - 0.25 * 0.5 =
    // 0.875.
    return t < 0.5f ? In(2 * t) * 0.5f : 1 - In(2 - 2 * t) * 0.5f;
}

float Linear(float t) {
    return t;
}
float Spring(float t) {
    // The wobble fades to zero at t = 1, leaving exactly 1. Keep t at or below 1: a negative base
    // with a fractional power gives NaN.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InSine(float t) {
    return 1 - std::cos(t * kPi * 0.5f);
}
float InExpo(float t) {
    // The plain power starts at 2^-10, not 0. The second term takes that off at the start and
    // fades to nothing at t = 1, so both ends are exact.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - std::pow(2.0f, -10.0f) * (1 - t);
}
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Four parabolas that meet at height 1. The first gets there at t = 1 / 2.75, as 7.5625 is
    // 2.75 squared; the next ends at 0.25 + 0.75 = 1.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InBack(float t) {
    // Negative until t passes kBack / (kBack + 1), about 0.63, which gives the pull back before
    // the move.
    return t * t * ((kBack + 1) * t - kBack);
}
float InOutBack(float t) {
    const float u = 2 * t;
    // Not built with InOutOf because it takes the larger kBackInOut. Both branches give 0.5 at the
    // middle.
    if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
    const float v = u - 2;
    return 0.5f * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
}
float ElasticIn(float t, float period) {
    // The formula leaves a small remainder at the start, about -0.0005 for a period of 0.3, so the
    // ends are pinned.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A quarter period puts the sine at -1 when t is 1, so the leading minus makes the curve end
    // at 1.
    const float shift = period / 4;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}
float InElastic(float t) {
    return ElasticIn(t, 0.3f);
}
float InOutElastic(float t) {
    constexpr float period = 0.3f * 1.5f;
    return t < 0.5f ? ElasticIn(2 * t, period) * 0.5f : 1 - ElasticIn(2 - 2 * t, period) * 0.5f;
}

constexpr std::array kTable = {
    Entry{Ease::Linear, "linear", Linear},
    Entry{Ease::Spring, "spring", Spring},
    Entry{Ease::InQuad, "easeInQuad", InQuad},
    Entry{Ease::OutQuad, "easeOutQuad", OutOf<InQuad>},
    Entry{Ease::InOutQuad, "easeInOutQuad", InOutOf<InQuad>},
    Entry{Ease::InCubic, "easeInCubic", InCubic},
    Entry{Ease::OutCubic, "easeOutCubic", OutOf<InCubic>},
    Entry{Ease::InOutCubic, "easeInOutCubic", InOutOf<InCubic>},
    Entry{Ease::InQuart, "easeInQuart", InQuart},
    Entry{Ease::OutQuart, "easeOutQuart", OutOf<InQuart>},
    Entry{Ease::InOutQuart, "easeInOutQuart", InOutOf<InQuart>},
    Entry{Ease::InQuint, "easeInQuint", InQuint},
    Entry{Ease::OutQuint, "easeOutQuint", OutOf<InQuint>},
    Entry{Ease::InOutQuint, "easeInOutQuint", InOutOf<InQuint>},
    Entry{Ease::InSine, "easeInSine", InSine},
    Entry{Ease::OutSine, "easeOutSine", OutOf<InSine>},
    Entry{Ease::InOutSine, "easeInOutSine", InOutOf<InSine>},
    Entry{Ease::InExpo, "easeInExpo", InExpo},
    Entry{Ease::OutExpo, "easeOutExpo", OutOf<InExpo>},
    Entry{Ease::InOutExpo, "easeInOutExpo", InOutOf<InExpo>},
    Entry{Ease::InCirc, "easeInCirc", InCirc},
    Entry{Ease::OutCirc, "easeOutCirc", OutOf<InCirc>},
    Entry{Ease::InOutCirc, "easeInOutCirc", InOutOf<InCirc>},
    Entry{Ease::InBounce, "easeInBounce", InBounce},
    Entry{Ease::OutBounce, "easeOutBounce", OutBounce},
    Entry{Ease::InOutBounce, "easeInOutBounce", InOutOf<InBounce>},
    Entry{Ease::InBack, "easeInBack", InBack},
    Entry{Ease::OutBack, "easeOutBack", OutOf<InBack>},
    Entry{Ease::InOutBack, "easeInOutBack", InOutBack},
    Entry{Ease::InElastic, "easeInElastic", InElastic},
    Entry{Ease::OutElastic, "easeOutElastic", OutOf<InElastic>},
    Entry{Ease::InOutElastic, "easeInOutElastic", InOutElastic},
};

// Evaluate and Name index by enum value, so a misplaced row would silently pick another curve;
// this stops the build instead.
static_assert(ListsEnumInOrder<&Entry::ease>(kTable), "easing table must list every Ease in enum order");

}  // namespace

std::span<const Entry> All() {
    return kTable;
}

float Evaluate(Ease ease, float t) {
    return kTable[static_cast<std::size_t>(ease)].function(t);
}

std::string_view Name(Ease ease) {
    return kTable[static_cast<std::size_t>(ease)].name;
}

Ease FromName(std::string_view name) {
    for (const Entry& entry : kTable) {
        // The match is exact, including case: "EaseInQuad" is not found and becomes linear.
        if (entry.name == name) return entry.ease;
    }
    Log::Warning("Unknown easing '" + std::string(name) + "', using linear");
    return Ease::Linear;
}

}  // namespace Lumora::Engine::Easing
