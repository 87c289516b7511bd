/*
 * Builds the glowing star with its spark trail and registers the builder as an engine template, so
 * that the effect can be created by name. Registration has to come before the first use of that
 * name.
 */
#include "game/common/FlyingEffect.h"

#include <string>

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"

namespace Lumora::Game::Common {

namespace {

constexpr Engine::Color kGlow{1.0f, 0.93f, 0.55f, 1};
// Above the pieces, which draw at 0, and the ice over them at 1.
constexpr int kSortingOrder = 3;

Engine::GameObject& BuildFlyingEffect(Engine::GameObject* parent) {
    Engine::GameObject& star = Engine::CreateGameObject("FlyingEffect", parent);
    auto& sprite = star.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = "Fx/Particle";
    sprite.size = {0.6f, 0.6f};
    sprite.color = kGlow;
    sprite.sortingOrder = kSortingOrder;

    // The trail must stay the star's first child, as users of the effect rely on that position.
    Engine::GameObject& trail = Engine::CreateGameObject("Trail", &star);
    auto& sparks = trail.AddComponent<Engine::ParticleSystem>();
    sparks.loop = true;
    // At 60 sparks a second living at most 0.4 s, about 24 are alive at once.
    sparks.emissionRate = 60;
    sparks.startLifetimeMin = 0.2f;
    sparks.startLifetimeMax = 0.4f;
    sparks.startSpeedMin = 0.1f;
    sparks.startSpeedMax = 0.5f;
    sparks.startSizeMin = 0.15f;
    sparks.startSizeMax = 0.3f;
    sparks.endSizeMultiplier = 0.2f;
    sparks.startColor = kGlow;
    // Same colour with zero alpha, so the sparks fade out without changing hue.
    sparks.endColor = {kGlow.r, kGlow.g, kGlow.b, 0};
    sparks.sortingOrder = kSortingOrder;
    return star;
}

}  // namespace

void RegisterFlyingEffect(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kFlyingEffectTemplate), BuildFlyingEffect);
}

}  // namespace Lumora::Game::Common
