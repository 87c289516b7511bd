#include "game/common/PieceComponents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/ParticleSystem.h"

namespace Lumora::Game::Common {

namespace {

using Engine::AnimationClip;
using Engine::AnimationPose;

float OutBack(float t, float overshoot = 1.70158f) {
    const float u = t - 1;
    return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
}

float InBack(float t, float overshoot = 1.70158f) {
    return (overshoot + 1) * t * t * t - overshoot * t * t;
}

AnimationPose Scaled(float sx, float sy, float rotation = 0, float alpha = 1) {
    return {{sx, sy}, rotation, alpha};
}

// The pieces' own short animations: springy, with a little overshoot, and all shared.
// One table for every piece: a board's pools hold a couple of thousand pieces.
const Engine::Animator::StateTable& PieceClips() {
    static const Engine::Animator::StateTable clips = {
        // Sinks under the finger and stays down while it is held.
        {"Pressed",
         {0.14f, false, true,
          [](float t) {
              const float s = 1 - 0.14f * OutBack(t, 2.5f);
              return Scaled(s, s);
          }}},
        // Springs back past its size and settles.
        {"Unpressed",
         {0.28f, false, false,
          [](float t) {
              const float s = 0.86f + 0.14f * OutBack(t, 3.0f);
              return Scaled(s, s);
          }}},
        // Swells and shrinks away; stays gone until the pool takes it back. It does not turn: a turned
        // picture is the software renderer's slowest draw, and a cascade kills many at once.
        {"Kill",
         {0.3f, false, true,
          [](float t) {
              if (t < 0.3f) {
                  const float s = 1 + 0.25f * OutBack(t / 0.3f);
                  return Scaled(s, s);
              }
              const float u = (t - 0.3f) / 0.7f;
              const float s = 1.25f * (1 - std::clamp(InBack(u), 0.0f, 1.0f));
              return Scaled(s, s, 0, 1 - u * u);
          }}},
        // A piece the board has just made pops out of its cell, past its size and back.
        {"Spawn",
         {0.4f, false, false,
          [](float t) {
              const float s = 0.15f + 0.85f * OutBack(t, 2.6f);
              return Scaled(s, s, 0, std::min(1.0f, t * 5));
          }}},
        // Lands with a squash and a bounce that dies away.
        {"Falling",
         {0.36f, false, false,
          [](float t) {
              const float b = 0.16f * std::sin(3 * Engine::kPi * t) * (1 - t);
              return Scaled(1 + b, 1 - b);
          }}},
        // Breathes and rocks gently until the hint is taken away.
        {"SuggestedMatch",
         {0.9f, true, false,
          [](float t) {
              const float s = 1 + 0.1f * std::sin(Engine::kPi * t);
              return Scaled(s, s, 7 * std::sin(2 * Engine::kPi * t));
          }}},
    };
    return clips;
}

}  // namespace

void AddPieceComponents(Engine::GameObject& piece) {
    piece.AddComponent<Engine::BoxCollider2D>().size = {1, 1};
    auto& animator = piece.AddComponent<Engine::Animator>();
    animator.UseSharedStates(&PieceClips());
}

void FirePieceTrigger(Engine::GameObject& piece, std::string_view trigger) {
    if (!piece.activeInHierarchy()) return;
    if (auto* animator = piece.GetComponent<Engine::Animator>()) animator->SetTrigger(trigger);
}

void SetPieceTouchable(Engine::GameObject& piece, bool touchable) {
    if (auto* collider = piece.GetComponent<Engine::BoxCollider2D>()) collider->SetEnabled(touchable);
}

void PlayEffectParticles(Engine::GameObject& effect) {
    std::vector<Engine::ParticleSystem*> systems;
    effect.GetComponentsInChildren(systems);
    for (Engine::ParticleSystem* system : systems) system->Play();
}

}  // namespace Lumora::Game::Common
