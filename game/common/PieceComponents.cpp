#include "game/common/PieceComponents.h"

#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/ParticleSystem.h"

namespace Lumora::Game::Common {

void AddPieceComponents(Engine::GameObject& piece) {
    piece.AddComponent<Engine::BoxCollider2D>().size = {1, 1};
    piece.AddComponent<Engine::Animator>();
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
