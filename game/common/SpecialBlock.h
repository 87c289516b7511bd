/*
 * Gives the blockers of the board one shared behaviour; the subclasses differ only in the type
 * they pass up and in whether they can be destroyed.
 */
#pragma once

#include <vector>

#include "game/common/LevelEnums.h"
#include "game/common/Tile.h"

namespace Lumora::Game::Common {

// A blocker. It never moves and its explosion reaches no other cell.
class SpecialBlock : public Tile {
public:
    SpecialBlockType type = SpecialBlockType::Marshmallow;

    std::vector<TileRef> Explode() override { return {}; }
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;

protected:
    // Protected, so a blocker is made through a subclass, which fixes its type.
    explicit SpecialBlock(SpecialBlockType blockType) : Tile(PieceKind::SpecialBlock), type(blockType) {}
};

class Marshmallow : public SpecialBlock {
public:
    Marshmallow() : SpecialBlock(SpecialBlockType::Marshmallow) {}
};

class Chocolate : public SpecialBlock {
public:
    Chocolate() : SpecialBlock(SpecialBlockType::Chocolate) {}
};

// Explosions pass over it.
class Unbreakable : public SpecialBlock {
public:
    // Set in the body because the flag is inherited.
    Unbreakable() : SpecialBlock(SpecialBlockType::Unbreakable) { destructable = false; }
};

}  // namespace Lumora::Game::Common
