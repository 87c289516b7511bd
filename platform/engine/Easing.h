#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// The easing curves tweens can follow. Each maps progress 0..1 to 0..1 (some overshoot between).
enum class Ease {
    Linear,
    Spring,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

namespace Easing {

using Function = float (*)(float t);

struct Entry {
    Ease ease;
    std::string_view name;  // as designers write it: "easeOutExpo", "spring", "linear"
    Function function;
};

// Every easing, in the order of the enum.
std::span<const Entry> All();

float Evaluate(Ease ease, float t);
std::string_view Name(Ease ease);
// Unknown names fall back to linear, with a warning in the log.
Ease FromName(std::string_view name);

}  // namespace Easing

// An easing given either way: `Ease::Spring` or "spring".
struct EaseType {
    Ease value;

    EaseType(Ease ease) : value(ease) {}                                // NOLINT(google-explicit-constructor)
    EaseType(std::string_view name) : value(Easing::FromName(name)) {}  // NOLINT(google-explicit-constructor)
    EaseType(const char* name) : EaseType(std::string_view(name)) {}    // NOLINT(google-explicit-constructor)
    EaseType(const std::string& n) : EaseType(std::string_view(n)) {}   // NOLINT(google-explicit-constructor)
};

}  // namespace Lumora::Engine
