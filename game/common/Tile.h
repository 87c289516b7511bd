#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/common/LevelEnums.h"
#include "game/common/ScoreOverride.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Core {
class ObjectPool;
}
namespace Lumora::Engine {
class Animator;
class SpriteRenderer;
}  // namespace Lumora::Engine

namespace Lumora::Game::Common {

class FxPool;
class GameBoard;
class GameConfiguration;
struct GameState;
class Tile;

using TileRef = Engine::Ref<Tile>;

// The class of a piece, fixed when it is made; lets hot paths tell pieces apart without casts.
enum class PieceKind : std::uint8_t {
    Candy,
    StripedCandy,
    WrappedCandy,
    ColorBomb,
    SpecialBlock,
    Collectable
};

// A board piece. The board writes board, x and y whenever it places the piece; everything else is set
// by the piece's template and never changes.
class Tile : public Engine::Behaviour {
public:
    Engine::Ref<GameBoard> board;
    int x = 0;
    int y = 0;
    // Explosion chains and blocker destruction pass over pieces that are not destructable.
    bool destructable = true;

    PieceKind kind() const { return kind_; }
    // Plain, striped and wrapped candies: the pieces that take part in matches.
    bool IsCandy() const;
    bool IsNormalCandy() const { return kind_ == PieceKind::Candy; }
    bool IsSpecialCandy() const;
    bool IsStripedOrWrapped() const {
        return kind_ == PieceKind::StripedCandy || kind_ == PieceKind::WrappedCandy;
    }
    bool IsColorBomb() const { return kind_ == PieceKind::ColorBomb; }
    // Marshmallow, chocolate and unbreakable blocks: they neither fall nor swap.
    bool IsBlocker() const { return kind_ == PieceKind::SpecialBlock; }
    bool IsChocolate() const;
    bool IsUnbreakable() const;
    bool IsCollectable() const { return kind_ == PieceKind::Collectable; }
    // The colour of a candy; nothing for every other piece.
    std::optional<CandyColor> candyColor() const;
    // Which score override this piece scores as; nothing would mean the default score.
    std::optional<TileScoreType> ScoreCategory() const;
    // The piece's sprite, or null.
    Engine::SpriteRenderer* sprite() const;
    // Draws the piece above (a higher order) or level with the others.
    void SetSortingOrder(int order) const;
    // Fires an animator trigger when the piece is active and can animate.
    void FireTrigger(std::string_view trigger) const;

    // The cells this piece's explosion reaches; entries may be null (outside the board, or empty).
    virtual std::vector<TileRef> Explode() { return {}; }
    // Shows the explosion effect and plays the explosion sound.
    virtual void ShowExplosionFx(FxPool& pool) {}
    // Counts the destroyed piece towards the level's goals.
    virtual void UpdateGameState(GameState& state) {}

protected:
    explicit Tile(PieceKind kind) : kind_(kind) {}

    // A pooled piece looks fresh whenever it is taken or put back.
    void OnEnable() final { ResetLook(); }
    void OnDisable() final { ResetLook(); }

    // An object from `pool` placed at this piece's position; nothing when there is no pool.
    void PlaceEffect(Core::ObjectPool* pool) const;

private:
    void ResetLook();

    PieceKind kind_;
    // Found on first use: pieces are looked at often and never change their components.
    mutable Engine::Ref<Engine::SpriteRenderer> sprite_;
    mutable Engine::Ref<Engine::Animator> animator_;
    mutable bool animatorLooked_ = false;
};

// The score for exploding `tile`; striped, wrapped and colour-bomb candies score as special candies.
int GetTileScore(const GameConfiguration& config, const Tile& tile);

}  // namespace Lumora::Game::Common
