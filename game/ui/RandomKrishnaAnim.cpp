#include "game/ui/RandomKrishnaAnim.h"

#include "platform/engine/Random.h"

namespace Lumora::Game::UI {

namespace {

constexpr double kClapSeconds = 2;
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
    iskrishnaIdle = false;
}

void RandomKrishnaAnim::EnableKrishnaCharacter() {
    const bool flute = Engine::Random::Range(0, kPoseDraws) % 2 == 1;
    Show(krishnaWithFlute, flute);
    Show(krishnaIdle, !flute);
    if (!flute) iskrishnaIdle = true;
}

void RandomKrishnaAnim::EnableKrishnaJumpAnim() {
    Show(krishnaIdle, false);
    Show(krishnaClap, true);
    Invoke(
        "MakeKrishnaIdle", [this] { MakeKrishnaIdle(); }, kClapSeconds);
}

void RandomKrishnaAnim::MakeKrishnaIdle() {
    Show(krishnaClap, false);
    Show(krishnaIdle, true);
}

}  // namespace Lumora::Game::UI
