/*
 * Switches between three pose objects by activating one and hiding another. Enabling the component
 * picks idle or flute; the jump animation swaps idle for the clap, runs a hop tween and schedules
 * the return to idle. The static instance and idle flag are shared with code outside the
 * component.
 */
#include "game/ui/RandomKrishnaAnim.h"

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

namespace {

constexpr double kClapSeconds = 2;
constexpr float kHopsSeconds = 1.2f;
constexpr float kHops = 3;
constexpr float kHopHeight = 36;
constexpr int kPoseDraws = 20;

void Show(const Engine::Ref<Engine::GameObject>& pose, bool shown) {
    if (Engine::GameObject* object = pose.get()) object->SetActive(shown);
}

}  // namespace

void RandomKrishnaAnim::OnEnable() {
    instance = this;
    EnableKrishnaCharacter();
}

void RandomKrishnaAnim::OnDisable() {
    // The flag is static and outlives the component, so it is cleared here.
    iskrishnaIdle = false;
}

void RandomKrishnaAnim::EnableKrishnaCharacter() {
    // An odd draw shows the flute, an even one the idle pose.
    const bool flute = Engine::Random::Range(0, kPoseDraws) % 2 == 1;
    Show(krishnaWithFlute, flute);
    Show(krishnaIdle, !flute);
    if (!flute) iskrishnaIdle = true;
}

void RandomKrishnaAnim::EnableKrishnaJumpAnim() {
    // Only the idle pose is hidden, so starting from the flute would leave two poses visible;
    // iskrishnaIdle tells a caller which one was picked.
    Show(krishnaIdle, false);
    Show(krishnaClap, true);
    // Hops for joy while clapping: a few bounces that land and spring up again.
    if (Engine::GameObject* clap = krishnaClap.get()) {
        if (auto* place = clap->GetComponent<Engine::RectTransform>()) {
            // Two running tweens would both write the clap's position.
            Engine::Tweens::Cancel(jump_);
            // The height is 36 * |sin(3 * pi * t)|: on the ground at t = 0, 1/3, 2/3 and 1, at the
            // full 36 at t = 1/6, 1/2 and 5/6.
            jump_ = Engine::Tweens::Value(
                        *clap, 0, 1, kHopsSeconds,
                        [ref = Engine::Ref<Engine::RectTransform>(place)](float t) {
                            if (Engine::RectTransform* rect = ref.get())
                                rect->SetAnchoredPosition(
                                    {0, kHopHeight * std::abs(std::sin(kHops * Engine::kPi * t))});
                        })
                        .id();
        }
    }
    Invoke(
        "MakeKrishnaIdle", [this] { MakeKrishnaIdle(); }, kClapSeconds);
}

void RandomKrishnaAnim::MakeKrishnaIdle() {
    // Cancelled before the position is reset, so that no later tween step lifts the pose again.
    Engine::Tweens::Cancel(jump_);
    if (Engine::GameObject* clap = krishnaClap.get()) {
        if (auto* place = clap->GetComponent<Engine::RectTransform>()) place->SetAnchoredPosition({0, 0});
    }
    Show(krishnaClap, false);
    Show(krishnaIdle, true);
}

}  // namespace Lumora::Game::UI
