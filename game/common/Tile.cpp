/*
 * Answers what a board piece is from its kind_ and handles its look: sprite, sorting order,
 * animator triggers and effects placed on it. Component lookups are kept in mutable fields so that
 * const methods can fill them on first use. ResetLook runs on both enabling and disabling, which
 * keeps changes made during play from leaking into a piece's next use.
 */
#include "game/common/Tile.h"

#include "core/ObjectPool.h"
#include "game/common/Candy.h"
#include "game/common/GameConfiguration.h"
#include "game/common/SpecialBlock.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace Lumora::Game::Common {

bool Tile::IsCandy() const {
    return kind_ == PieceKind::Candy || kind_ == PieceKind::StripedCandy || kind_ == PieceKind::WrappedCandy;
}

bool Tile::IsSpecialCandy() const {
    return kind_ == PieceKind::StripedCandy || kind_ == PieceKind::WrappedCandy ||
           kind_ == PieceKind::ColorBomb;
}

bool Tile::IsChocolate() const {
    // The kind test must come first: it is what makes the static_cast to SpecialBlock valid.
    return IsBlocker() && static_cast<const SpecialBlock*>(this)->type == SpecialBlockType::Chocolate;
}

bool Tile::IsUnbreakable() const {
    return IsBlocker() && static_cast<const SpecialBlock*>(this)->type == SpecialBlockType::Unbreakable;
}

std::optional<CandyColor> Tile::candyColor() const {
    // A colour bomb counts as special but not as a candy, so it has no colour here.
    if (!IsCandy()) return std::nullopt;
    return static_cast<const Candy*>(this)->color;
}

std::optional<TileScoreType> Tile::ScoreCategory() const {
    switch (kind_) {
        case PieceKind::StripedCandy:
        case PieceKind::WrappedCandy:
        case PieceKind::ColorBomb:
            return TileScoreType::SpecialCandy;
        case PieceKind::SpecialBlock:
            return TileScoreType::SpecialBlock;
        case PieceKind::Collectable:
            return TileScoreType::Collectable;
        case PieceKind::Candy:
            return TileScoreType::NormalCandy;
    }
    return std::nullopt;
}

Engine::SpriteRenderer* Tile::sprite() const {
    // A missing renderer is not remembered, so a piece without one is searched again on each call.
    if (!sprite_) sprite_ = gameObject().GetComponent<Engine::SpriteRenderer>();
    return sprite_.get();
}

void Tile::SetSortingOrder(int order) const {
    if (Engine::SpriteRenderer* renderer = sprite()) renderer->sortingOrder = order;
}

void Tile::PlaceEffect(Core::ObjectPool* pool) const {
    if (!pool) return;
    if (Engine::GameObject* effect = pool->GetObject())
        effect->transform().SetPosition(transform().position());
}

void Tile::FireTrigger(std::string_view trigger) const {
    // An inactive piece returns before the lookup, leaving animatorLooked_ unset for a later call.
    if (!gameObject().activeInHierarchy()) return;
    if (!animatorLooked_) {
        animator_ = gameObject().GetComponent<Engine::Animator>();
        // Set even when no animator was found, so a piece without one is searched only once.
        animatorLooked_ = true;
    }
    if (Engine::Animator* animator = animator_.get()) animator->SetTrigger(trigger);
}

void Tile::ResetLook() {
    // Only the alpha is restored; the rest of the tint stays as it is.
    if (Engine::SpriteRenderer* renderer = sprite()) renderer->color.a = 1;
    transform().SetLocalScale(Engine::Vec3::One());
    transform().SetLocalRotation(0);
}

int GetTileScore(const GameConfiguration& config, const Tile& tile) {
    return config.GetTileScore(tile.ScoreCategory());
}

}  // namespace Lumora::Game::Common
