/*
 * Registers named recipes with the engine for the board's pieces, cell looks and effects, and for
 * two objects that own the pools of them. A recipe runs later, when something asks for its name,
 * and builds one object under the given parent. Pools hold only a recipe's name and a starting
 * size, so the two sides meet through text: a name built differently here and there leaves a pool
 * without its source. BoardName and FxName, with the shared ToString results, keep them alike.
 */
#include "game/common/BoardTemplates.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/AutoKillPooled.h"
#include "core/ObjectPool.h"
#include "game/common/Candy.h"
#include "game/common/Collectable.h"
#include "game/common/ColorBomb.h"
#include "game/common/FxPool.h"
#include "game/common/PieceComponents.h"
#include "game/common/SpecialBlock.h"
#include "game/common/StripedCandy.h"
#include "game/common/TilePool.h"
#include "game/common/WrappedCandy.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

// Copies made up front per pool; a pool that runs out grows by one copy at a time. The tutorials of
// the first levels name pieces by their place in these pools, and levels 1 to 4 are laid out for
// these sizes: change them together.
constexpr int kCandiesPerColor = 20;
// Applies to each colour and kind separately: a colour has 16 horizontal, 16 vertical and 16
// wrapped copies.
constexpr int kSpecialCandiesPerKind = 16;
constexpr int kElementsPerKind = 20;
constexpr int kBlockersPerKind = 20;
constexpr int kCollectablesPerKind = 6;
// Both shades together give 90 squares, so a 9 by 9 board with its 81 cells fits as long as
// neither shade needs more than 45.
constexpr int kBackgroundSquaresPerShade = 45;
constexpr int kEffectsPerKind = 12;
// A line takes one copy per cell hit, so it empties a pool faster than a single burst: two lines
// of nine cells use 18.
constexpr int kLineEffects = 24;
constexpr int kComplimentTexts = 2;

// Must outlast what the effect shows. The longest clip below takes 0.5 and a spark lives at most
// 0.6, so both are over before the copy goes back.
constexpr float kEffectSeconds = 1.0f;
constexpr float kComplimentSeconds = 2.0f;
// Below the default order of 0 used for elements, so the squares lie behind them.
constexpr int kBackgroundSortingOrder = -2;
constexpr int kSpawnSparks = 12;
constexpr int kEffectSparks = 10;
// Effects draw above the pieces.
constexpr int kEffectSortingOrder = 5;

std::string ColorName(CandyColor color) {
    return std::string(ToString(color));
}

// Used both when registering a template and when naming a pool's source: "LightBgTile" becomes
// "Board/LightBgTile" on both sides.
std::string BoardName(std::string_view name) {
    return "Board/" + std::string(name);
}
std::string FxName(std::string_view name) {
    return "Fx/" + std::string(name);
}

// For board sprites only, since it puts "Game/" before the name; effects set their own renderer
// with an "Fx/" sprite. The size of one by one matches one cell.
Engine::SpriteRenderer& AddSprite(GameObject& object, std::string_view sprite) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = "Game/" + std::string(sprite);
    renderer.size = {1, 1};
    return renderer;
}

GameObject& MakeSpriteObject(std::string_view name, GameObject* parent, std::string_view sprite) {
    GameObject& object = Engine::CreateGameObject(std::string(name), parent);
    AddSprite(object, sprite);
    return object;
}

// The piece's name serves three ends: the template name, the object's name and the sprite. The
// type parameter decides its behaviour class, and `configure` sets what differs between pieces of
// one class, such as colour.
template <class Piece>
void RegisterPiece(Engine::Engine& engine, std::string_view name,
                   std::function<void(Piece&)> configure = {}) {
    engine.RegisterTemplate(BoardName(name),
                            [name = std::string(name), configure](GameObject* parent) -> GameObject& {
                                GameObject& piece = Engine::CreateGameObject(name, parent);
                                piece.tag = BoardTemplates::kPieceTag;
                                // The piece behaviour comes first: the board looks it up every time it takes
                                // a piece.
                                auto& tile = piece.AddComponent<Piece>();
                                // An empty function tests false, so pieces with nothing to set
                                // pass none.
                                if (configure) configure(tile);
                                AddSprite(piece, name);
                                // Comes last, when the behaviour is configured and the sprite is
                                // in place.
                                AddPieceComponents(piece);
                                return piece;
                            });
}

// A picture without a piece behaviour, for cell elements and background squares: the board cannot
// take such an object as a piece.
void RegisterLook(Engine::Engine& engine, std::string_view name, int sortingOrder = 0) {
    engine.RegisterTemplate(BoardName(name),
                            [name = std::string(name), sortingOrder](GameObject* parent) -> GameObject& {
                                GameObject& object = MakeSpriteObject(name, parent, name);
                                // The lookup needs no test, because MakeSpriteObject has just
                                // added the renderer.
                                object.GetComponent<Engine::SpriteRenderer>()->sortingOrder = sortingOrder;
                                return object;
                            });
}

// How an effect plays each time the pool hands it out: a burst that pops out and fades, or a beam
// that sweeps open along its line. None of them turns: a turned picture is redrawn pixel by pixel
// into a new surface on every frame by the software renderer, the slowest draw there is.
enum class EffectLook { Burst, Beam, Wave };

// Gives the clip for a look: its length and a function from t, the share of the clip played, to a
// pose of scale, turn and opacity. Each opacity formula reaches 0 at t = 1, so an effect is
// invisible by the end of its clip, even though its object lives on until its time is up.
Engine::AnimationClip EffectClip(EffectLook look) {
    switch (look) {
        case EffectLook::Beam:
            return {0.45f, false, true, [](float t) {
                        // Opens fully in the first quarter and then narrows. The second scale is
                        // 0.3 at t = 0, 0.3 + 0.9 * 0.75 = 0.975 at t = 0.25 and 0.3 again at t =
                        // 1, while the first stays 1 so that neighbouring beams keep touching.
                        const float open = std::min(1.0f, t * 4);
                        return Engine::AnimationPose{{1, 0.3f + 0.9f * open * (1 - t)}, 0, 1 - t * t};
                    }};
        case EffectLook::Wave:
            return {0.5f, false, true, [](float t) {
                        // Grows fast and then slows: scale 0.3 at the start, 0.975 halfway and 1.2
                        // at the end. The cubed fade holds it bright for longer, with opacity
                        // still 0.875 halfway.
                        const float s = 0.3f + 0.9f * (1 - (1 - t) * (1 - t));
                        return Engine::AnimationPose{{s, s}, 0, 1 - t * t * t};
                    }};
        case EffectLook::Burst:
            break;
    }
    return {0.4f, false, true, [](float t) {
                // An ease that overshoots: u runs from -1 to 0, giving scale 0.4 at the start and
                // 1.2 at the end, with a peak of about 1.28 near t = 0.58. The two factors must
                // differ by exactly 1, or the start would no longer be 0.4.
                const float u = t - 1;
                const float s = 0.4f + 0.8f * (1 + 2.70158f * u * u * u + 1.70158f * u * u);
                return Engine::AnimationPose{{s, s}, 0, 1 - t * t};
            }};
}

// Plays the effect's sparks each time it comes out of its pool.
class EffectSparks : public Engine::Behaviour {
protected:
    // Enabling is the moment that recurs with each use of a pooled copy, unlike its creation,
    // which happens once.
    void OnEnable() override { PlayEffectParticles(gameObject()); }
};

// Builds a picture that plays one clip and returns to its pool after a set time. A spark colour
// with opacity above 0 adds a particle system and the behaviour that starts it; otherwise the
// effect carries neither.
void RegisterEffect(Engine::Engine& engine, std::string_view name, EffectLook look = EffectLook::Burst,
                    Engine::Vec2 size = {1, 1}, Engine::Color sparks = {}) {
    engine.RegisterTemplate(
        FxName(name), [name = std::string(name), look, size, sparks](GameObject* parent) -> GameObject& {
            GameObject& effect = Engine::CreateGameObject(name, parent);
            auto& renderer = effect.AddComponent<Engine::SpriteRenderer>();
            renderer.sprite = FxName(name);
            renderer.size = size;
            renderer.sortingOrder = kEffectSortingOrder;
            // The lifetime is what ends an effect; the clip's end does not.
            effect.AddComponent<Core::AutoKillPooled>().time = kEffectSeconds;
            auto& animator = effect.AddComponent<Engine::Animator>();
            animator.AddState("Play", EffectClip(look));
            // Must name the state added just above, or the animator has nothing to enter.
            animator.entryState = "Play";
            if (sparks.a > 0) {
                auto& particles = effect.AddComponent<Engine::ParticleSystem>();
                // Starting is left to EffectSparks, so that it happens at every reuse and in one
                // place.
                particles.playOnAwake = false;
                particles.duration = 0.2f;
                // All ten sparks leave at once, at time 0.
                particles.bursts = {{0, kEffectSparks}};
                particles.startColor = sparks;
                // The same colour with opacity 0, so that sparks fade without changing hue.
                particles.endColor = {sparks.r, sparks.g, sparks.b, 0};
                particles.startSpeedMin = 1.5f;
                particles.startSpeedMax = 3.5f;
                particles.startSizeMin = 0.12f;
                particles.startSizeMax = 0.25f;
                particles.startLifetimeMin = 0.3f;
                particles.startLifetimeMax = 0.6f;
                particles.gravity = 4;
                // One above the effect's own picture, 6 against 5, so the sparks are not hidden by
                // it.
                particles.sortingOrder = kEffectSortingOrder + 1;
                // Added last, when the particle system exists and has all its settings, so a start
                // from OnEnable finds it ready.
                effect.AddComponent<EffectSparks>();
            }
            return effect;
        });
}

// A burst of sparks that the board starts where a special candy or a chocolate appears.
void RegisterSpawnParticles(Engine::Engine& engine) {
    engine.RegisterTemplate(FxName("SpawnParticles"), [](GameObject* parent) -> GameObject& {
        GameObject& effect = Engine::CreateGameObject("SpawnParticles", parent);
        // This effect has no sprite, animator or EffectSparks: whoever takes it from the pool has
        // to start its particles, and may set their colour, since none is chosen here.
        effect.AddComponent<Core::AutoKillPooled>().time = kEffectSeconds;
        auto& sparks = effect.AddComponent<Engine::ParticleSystem>();
        sparks.playOnAwake = false;
        sparks.duration = kEffectSeconds / 2;
        sparks.bursts = {{0, kSpawnSparks}};
        return effect;
    });
}

// Registers each name that BuildTilePool asks for, built from the same type conversions. A new
// kind of piece needs an entry in both.
void RegisterPieces(Engine::Engine& engine) {
    ForEachEnum<CandyColor>([&](CandyColor color) {
        RegisterPiece<Candy>(engine, ToString(CandyTypeOf(color)),
                             [color](Candy& candy) { candy.color = color; });
        for (const SpecialCandyKind kind :
             {SpecialCandyKind::HorizontalStriped, SpecialCandyKind::VerticalStriped}) {
            // The direction set on the candy has to agree with the kind that forms its name and
            // sprite, or the picture would show one line and the candy clear another.
            const auto direction = kind == SpecialCandyKind::HorizontalStriped ? StripeDirection::Horizontal
                                                                               : StripeDirection::Vertical;
            RegisterPiece<StripedCandy>(engine, ToString(MakeSpecialCandyType(kind, color)),
                                        [color, direction](StripedCandy& candy) {
                                            candy.color = color;
                                            candy.direction = direction;
                                        });
        }
        RegisterPiece<WrappedCandy>(engine, ToString(MakeSpecialCandyType(SpecialCandyKind::Wrapped, color)),
                                    [color](WrappedCandy& candy) { candy.color = color; });
    });
    // A colour bomb and the blockers need no setup: their class alone says what they are.
    RegisterPiece<ColorBomb>(engine, ToString(SpecialCandyType::ColorBomb));
    RegisterPiece<Marshmallow>(engine, ToString(SpecialBlockType::Marshmallow));
    RegisterPiece<Chocolate>(engine, ToString(SpecialBlockType::Chocolate));
    RegisterPiece<Unbreakable>(engine, ToString(SpecialBlockType::Unbreakable));
    ForEachEnum<CollectableType>([&](CollectableType type) {
        RegisterPiece<Collectable>(engine, ToString(type), [type](Collectable& piece) { piece.type = type; });
    });
    for (const ElementType element :
         {ElementType::Honey, ElementType::Ice, ElementType::Syrup1, ElementType::Syrup2}) {
        RegisterLook(engine, ToString(element));
    }
    // The names are plain text here and must match those given to the two background pools in
    // BuildTilePool.
    RegisterLook(engine, "LightBgTile", kBackgroundSortingOrder);
    RegisterLook(engine, "DarkBgTile", kBackgroundSortingOrder);
}

Engine::Color SparkColor(CandyColor color) {
    switch (color) {
        case CandyColor::Blue:
            return {0.45f, 0.75f, 1, 1};
        case CandyColor::Green:
            return {0.5f, 0.95f, 0.45f, 1};
        case CandyColor::Orange:
            return {1, 0.65f, 0.3f, 1};
        case CandyColor::Purple:
            return {0.8f, 0.55f, 1, 1};
        case CandyColor::Red:
            return {1, 0.4f, 0.45f, 1};
        case CandyColor::Yellow:
            return {1, 0.9f, 0.35f, 1};
    }
    // White stands in for a value that is none of the named colours, so the sparks stay visible.
    return Engine::Color::White();
}

void RegisterEffects(Engine::Engine& engine) {
    ForEachEnum<CandyColor>([&](CandyColor color) {
        // The name is put together from the colour, while BuildFxPool writes it out, as in
        // "BlueCandyExplosion". Renaming a colour's text would part the two.
        RegisterEffect(engine, ColorName(color) + "CandyExplosion", EffectLook::Burst, {1.3f, 1.3f},
                       SparkColor(color));
    });
    // One beam piece per cell hit; side by side they make the line.
    RegisterEffect(engine, "HorizontalStripedCandyExplosion", EffectLook::Beam, {1.05f, 1});
    // The longer side follows the line, here y and in the horizontal beam x: 1.05 against a cell
    // of 1 makes neighbours overlap slightly instead of leaving a seam.
    RegisterEffect(engine, "VerticalStripedCandyExplosion", EffectLook::Beam, {1, 1.05f});
    // The size is multiplied by the clip's scale: a wave of 3.2 starts at 0.96, about one cell,
    // and ends at 3.84, beyond a three by three block.
    RegisterEffect(engine, "WrappedCandyExplosion", EffectLook::Wave, {3.2f, 3.2f}, {1, 0.8f, 0.3f, 1});
    RegisterEffect(engine, "ColorBombExplosion", EffectLook::Wave, {2.6f, 2.6f}, Engine::Color::White());
    RegisterEffect(engine, "HoneyExplosion", EffectLook::Burst, {1.2f, 1.2f}, {1, 0.75f, 0.1f, 1});
    RegisterEffect(engine, "IceExplosion", EffectLook::Burst, {1.2f, 1.2f}, {0.8f, 0.95f, 1, 1});
    RegisterEffect(engine, "SyrupExplosion", EffectLook::Burst, {1.2f, 1.2f}, {0.9f, 0.45f, 0.7f, 1});
    RegisterEffect(engine, "MarshmallowExplosion", EffectLook::Burst, {1.2f, 1.2f}, {1, 0.9f, 0.95f, 1});
    RegisterEffect(engine, "ChocolateExplosion", EffectLook::Burst, {1.2f, 1.2f}, {0.55f, 0.35f, 0.2f, 1});
    RegisterEffect(engine, "CollectableExplosion", EffectLook::Wave, {1.6f, 1.6f}, {1, 0.9f, 0.4f, 1});
    RegisterSpawnParticles(engine);
    // The praise texts are the HUD's; this pool's copies carry only their lifetime.
    engine.RegisterTemplate(FxName("ComplimentText"), [](GameObject* parent) -> GameObject& {
        GameObject& effect = Engine::CreateGameObject("ComplimentText", parent);
        effect.AddComponent<Core::AutoKillPooled>().time = kComplimentSeconds;
        return effect;
    });
}

// A child pool object of `owner` copying the named template.
PoolRef AddPool(GameObject& owner, std::string objectName, std::string sourceTemplate, int initialSize) {
    // The pool becomes a child of `owner`, so it lives and dies with it. Its template name and
    // size are set only after AddComponent has returned, so the copies have to be made later than
    // that.
    GameObject& object = Engine::CreateGameObject(std::move(objectName), &owner);
    auto& pool = object.AddComponent<Core::ObjectPool>();
    pool.sourceTemplate = std::move(sourceTemplate);
    pool.initialSize = initialSize;
    return PoolRef(pool);
}

// Creates one object with a TilePool and a child pool per piece, element and background shade,
// then stores each in its field. A field left out here would stay without a pool.
GameObject& BuildTilePool(GameObject* parent) {
    GameObject& object = Engine::CreateGameObject("TilePool", parent);
    auto& pools = object.AddComponent<TilePool>();
    // One name gives both texts: "LightBgTile" makes a child called "LightBgTilePool" that copies
    // "Board/LightBgTile".
    const auto piecePool = [&](std::string_view name, int size) {
        return AddPool(object, std::string(name) + "Pool", BoardName(name), size);
    };
    const auto special = [&](SpecialCandyKind kind, CandyColor color) {
        return piecePool(ToString(MakeSpecialCandyType(kind, color)), kSpecialCandiesPerKind);
    };
    // The place in each of these four arrays is the number behind CandyColor, so their order must
    // follow the enum. Swapping two entries would compile and hand out candies of the wrong
    // colour.
    const std::array<PoolRef*, kCandyColorCount> plain = {&pools.blueCandyPool,   &pools.greenCandyPool,
                                                          &pools.orangeCandyPool, &pools.purpleCandyPool,
                                                          &pools.redCandyPool,    &pools.yellowCandyPool};
    const std::array<PoolRef*, kCandyColorCount> horizontal = {
        &pools.blueHorizontalStripedCandyPool,   &pools.greenHorizontalStripedCandyPool,
        &pools.orangeHorizontalStripedCandyPool, &pools.purpleHorizontalStripedCandyPool,
        &pools.redHorizontalStripedCandyPool,    &pools.yellowHorizontalStripedCandyPool};
    const std::array<PoolRef*, kCandyColorCount> vertical = {
        &pools.blueVerticalStripedCandyPool,   &pools.greenVerticalStripedCandyPool,
        &pools.orangeVerticalStripedCandyPool, &pools.purpleVerticalStripedCandyPool,
        &pools.redVerticalStripedCandyPool,    &pools.yellowVerticalStripedCandyPool};
    const std::array<PoolRef*, kCandyColorCount> wrapped = {
        &pools.blueWrappedCandyPool,   &pools.greenWrappedCandyPool, &pools.orangeWrappedCandyPool,
        &pools.purpleWrappedCandyPool, &pools.redWrappedCandyPool,   &pools.yellowWrappedCandyPool};
    ForEachEnum<CandyColor>([&](CandyColor color) {
        // Needs colour values that run from 0 without gaps up to kCandyColorCount - 1. The colour
        // with value 1 fills the second entry of every array, the green pools.
        const auto i = static_cast<std::size_t>(color);
        *plain[i] = piecePool(ToString(CandyTypeOf(color)), kCandiesPerColor);
        *horizontal[i] = special(SpecialCandyKind::HorizontalStriped, color);
        *vertical[i] = special(SpecialCandyKind::VerticalStriped, color);
        *wrapped[i] = special(SpecialCandyKind::Wrapped, color);
    });
    // The bomb has no colour, so one pool of the special size serves the whole board.
    pools.colorBombCandyPool = piecePool(ToString(SpecialCandyType::ColorBomb), kSpecialCandiesPerKind);
    pools.honeyPool = piecePool(ToString(ElementType::Honey), kElementsPerKind);
    pools.icePool = piecePool(ToString(ElementType::Ice), kElementsPerKind);
    // The two strengths of syrup are separate elements with separate pools, so 20 copies of each
    // are ready.
    pools.syrup1Pool = piecePool(ToString(ElementType::Syrup1), kElementsPerKind);
    pools.syrup2Pool = piecePool(ToString(ElementType::Syrup2), kElementsPerKind);
    pools.marshmallowPool = piecePool(ToString(SpecialBlockType::Marshmallow), kBlockersPerKind);
    pools.chocolatePool = piecePool(ToString(SpecialBlockType::Chocolate), kBlockersPerKind);
    pools.unbreakablePool = piecePool(ToString(SpecialBlockType::Unbreakable), kBlockersPerKind);
    pools.cherryPool = piecePool(ToString(CollectableType::Cherry), kCollectablesPerKind);
    pools.watermelonPool = piecePool(ToString(CollectableType::Watermelon), kCollectablesPerKind);
    pools.lightBgTilePool = piecePool("LightBgTile", kBackgroundSquaresPerShade);
    pools.darkBgTilePool = piecePool("DarkBgTile", kBackgroundSquaresPerShade);
    return object;
}

// The counterpart for effects. Names are written out rather than derived from enums, and each must
// equal one passed to RegisterEffect or registered beside those calls.
GameObject& BuildFxPool(GameObject* parent) {
    GameObject& object = Engine::CreateGameObject("FxPool", parent);
    auto& pools = object.AddComponent<FxPool>();
    // Unlike piece pools, the child object carries the effect's name as it is, with no "Pool"
    // added.
    const auto effectPool = [&](std::string_view name, int size) {
        return AddPool(object, std::string(name), FxName(name), size);
    };
    pools.spawnParticles = effectPool("SpawnParticles", kEffectsPerKind);
    pools.blueCandyExplosion = effectPool("BlueCandyExplosion", kEffectsPerKind);
    pools.greenCandyExplosion = effectPool("GreenCandyExplosion", kEffectsPerKind);
    pools.orangeCandyExplosion = effectPool("OrangeCandyExplosion", kEffectsPerKind);
    pools.purpleCandyExplosion = effectPool("PurpleCandyExplosion", kEffectsPerKind);
    pools.redCandyExplosion = effectPool("RedCandyExplosion", kEffectsPerKind);
    pools.yellowCandyExplosion = effectPool("YellowCandyExplosion", kEffectsPerKind);
    pools.horizontalStripedCandyExplosion = effectPool("HorizontalStripedCandyExplosion", kLineEffects);
    pools.verticalStripedCandyExplosion = effectPool("VerticalStripedCandyExplosion", kLineEffects);
    pools.wrappedCandyExplosion = effectPool("WrappedCandyExplosion", kEffectsPerKind);
    pools.colorBombExplosion = effectPool("ColorBombExplosion", kEffectsPerKind);
    pools.honeyExplosion = effectPool("HoneyExplosion", kEffectsPerKind);
    pools.iceExplosion = effectPool("IceExplosion", kEffectsPerKind);
    pools.syrupExplosion = effectPool("SyrupExplosion", kEffectsPerKind);
    pools.marshmallowExplosion = effectPool("MarshmallowExplosion", kEffectsPerKind);
    pools.chocolateExplosion = effectPool("ChocolateExplosion", kEffectsPerKind);
    pools.collectableExplosion = effectPool("CollectableExplosion", kEffectsPerKind);
    pools.complimentTextPool = effectPool("ComplimentText", kComplimentTexts);
    return object;
}

}  // namespace

namespace BoardTemplates {

// For code that needs a piece's template without going through the pools. It builds the same name
// as RegisterPieces, so it finds the template only after registration.
std::string PieceTemplate(SpecialCandyType type) {
    return BoardName(ToString(type));
}

std::string PieceTemplate(CandyColor color) {
    return BoardName(ToString(CandyTypeOf(color)));
}

}  // namespace BoardTemplates

// Call it before anything builds the pools, since they refer to the other templates by name. The
// piece and effect templates are registered first, so their names exist by the time either pool
// object can be built.
void RegisterBoardTemplates(Engine::Engine& engine) {
    RegisterPieces(engine);
    RegisterEffects(engine);
    engine.RegisterTemplate(std::string(BoardTemplates::kTilePool), BuildTilePool);
    engine.RegisterTemplate(std::string(BoardTemplates::kFxPool), BuildFxPool);
}

}  // namespace Lumora::Game::Common
