#pragma once

#include <string_view>

#include "platform/engine/GameObject.h"

namespace Lumora::Game::Common {

// Gives a piece template what touches and animations need: the collider touches pick it by.
void AddPieceComponents(Engine::GameObject& piece);

// Fires a named animation trigger ("Kill", "Pressed", "Falling", ...) on a piece that is active and
// has an animator; nothing otherwise.
void FirePieceTrigger(Engine::GameObject& piece, std::string_view trigger);

// Switches the collider that touches pick the piece by.
void SetPieceTouchable(Engine::GameObject& piece, bool touchable);

// Starts every particle system below an effect object.
void PlayEffectParticles(Engine::GameObject& effect);

}  // namespace Lumora::Game::Common
