/*
 * Turns the live scenes into a flat list of draw commands in screen pixels and hashes them so that
 * frames can be compared. BuildDrawList empties the list, then a Builder adds the root canvases
 * set behind the world, the world items and the remaining canvases, in that order. On a canvas, an
 * element hands its frame and accumulated alpha down to its children, while masks share one clip
 * stack. Each command leaves the Builder through Emit, which stores its hash before appending it.
 * Signature then folds those hashes together with the screen size and clear color.
 */
#include "platform/engine/ui/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/PartKinds.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Engine {
namespace {

constexpr float kRadToDeg = 180.0f / kPi;

// Mixes whole words rather than bytes: a frame hashes every command it shows.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    // Each word is mixed into the running value, so order counts too: swapping two overlapping
    // commands changes a frame's signature.
    void Word(std::uint64_t w) {
        value ^= w + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2);
        value *= 0xBF58476D1CE4E5B9ull;
    }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // Rounds the size up to whole 8-byte words and zeroes the tail, so a 4-byte value fills
        // one word with defined bytes and a 12-byte value fills two.
        unsigned char bytes[(sizeof(T) + 7) / 8 * 8] = {};
        std::memcpy(bytes, &v, sizeof(T));
        for (std::size_t i = 0; i < sizeof bytes; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, bytes + i, 8);
            Word(w);
        }
    }
    // Hashes the characters, not the address, so equal names held by different components match.
    // std::hash may differ between builds, so keep these values within the running program.
    void String(const std::string* s) { Word(s ? std::hash<std::string>{}(*s) : 0); }
};

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A world item waiting to be sorted: sprites and world particle systems.
struct WorldItem {
    int sortingOrder;
    // Exactly one of the two pointers is set; World chooses the drawing call by testing sprite.
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
};

void CollectWorld(const GameObject& object, std::vector<WorldItem>& out) {
    if (!object.activeSelf()) return;
    // Stops at a canvas with its whole subtree, since those elements are drawn through CanvasTree
    // and would otherwise appear twice.
    if (FindPart<Canvas>(object, kPartCanvas)) return;
    for (const auto& component : object.components()) {
        const unsigned kinds = PartKindsOf(*component);
        if (!(kinds & (kPartSprite | kPartParticles)) || !component->enabled()) continue;
        if (kinds & kPartSprite) {
            const auto* s = static_cast<const SpriteRenderer*>(component.get());
            out.push_back({s->sortingOrder, s, nullptr});
        } else {
            const auto* p = static_cast<const ParticleSystem*>(component.get());
            out.push_back({p->sortingOrder, nullptr, p});
        }
    }
    for (const auto& child : object.children()) CollectWorld(*child, out);
}

class Builder {
public:
    explicit Builder(DrawList& out) : out_(out) {}

    void World(const Camera& camera) {
        std::vector<WorldItem> items;
        Engine& engine = Engine::Get();
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
            for (const auto& root : scene->roots()) CollectWorld(*root, items);
        }
        // Must be stable: items of equal sortingOrder keep the order they were collected in, which
        // is the active scene before the persistent one, parents before children and siblings in
        // order.
        std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.sortingOrder < b.sortingOrder;
        });
        // orthographicSize is half the visible height in world units: a screen 1920 pixels high
        // with a size of 5 gives 192 pixels per unit. The floor keeps a zero size from dividing by
        // zero.
        pixelsPerUnit_ =
            static_cast<float>(Screen::height()) / (2 * std::max(0.0001f, camera.orthographicSize));
        for (const WorldItem& item : items) {
            if (item.sprite)
                WorldSprite(camera, *item.sprite);
            else
                WorldParticles(camera, *item.particles);
        }
    }

    void CanvasTree(const Canvas& canvas) {
        // Clip rectangles belong to one canvas tree, so each tree starts without any.
        clipStack_.clear();
        Element(canvas.gameObject(), CanvasFrame(canvas), 1.0f, canvas.scaleFactor());
    }

private:
    void WorldSprite(const Camera& camera, const SpriteRenderer& s) {
        const Transform& t = s.transform();
        const Vec3 scale = t.lossyScale();
        DrawCommand c;
        c.kind = s.sprite.empty() ? DrawCommand::Kind::Solid : DrawCommand::Kind::Sprite;
        c.sprite = &s.sprite;
        c.center = camera.WorldToScreenPoint(t.position());
        c.size = {std::abs(s.size.x * scale.x) * pixelsPerUnit_,
                  std::abs(s.size.y * scale.y) * pixelsPerUnit_};
        // Commands turn clockwise on screen, the opposite sense to the transform's angle, hence
        // the sign.
        c.rotation = -t.rotation();
        // The size above lost its sign, so mirroring is carried here. A flipped sprite under a
        // negative x scale is mirrored twice and ends up unflipped.
        c.flipX = s.flipX != (scale.x < 0);
        c.color = s.color;
        Emit(c);
    }

    void WorldParticles(const Camera& camera, const ParticleSystem& p) {
        const Vec2 origin = p.origin();
        for (const Particle& particle : p.particles()) {
            const float size = p.SizeOf(particle) * pixelsPerUnit_;
            DrawCommand c;
            c.kind = DrawCommand::Kind::Sprite;
            c.sprite = p.sprite.empty() ? &DefaultParticle() : &p.sprite;
            c.center = camera.WorldToScreenPoint(origin + particle.position);
            c.size = {size, size};
            c.rotation = -particle.rotation;
            c.color = p.ColorOf(particle);
            Emit(c);
        }
    }

    void Emit(DrawCommand& c) {
        // Set every field before calling this: a change made afterwards would leave a stored hash
        // that no longer fits the command.
        c.hash = CommandHash(c);
        out_.commands.push_back(c);
    }

    static const std::string& DefaultParticle() {
        // Static because commands keep a pointer to the string after the Builder is gone.
        static const std::string name = "Fx/Particle";
        return name;
    }

    void Element(const GameObject& object, const ElementFrame& frame, float alpha, float canvasScale) {
        if (!object.activeSelf()) return;
        if (const auto* group = FindPart<CanvasGroup>(object, kPartCanvasGroup)) {
            // alpha is this call's own copy, so the result reaches the children but not the
            // siblings. Groups of 0.5 and 0.5 nest to 0.25, unless the inner one ignores its
            // parents and stays at 0.5.
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
        if (alpha <= 0) return;
        bool masks = false;
        for (const auto& component : object.components()) {
            const unsigned kinds = PartKindsOf(*component);
            if (!(kinds & (kPartImage | kPartText | kPartParticles | kPartRectMask)) || !component->enabled())
                continue;
            if (kinds & kPartImage) {
                ImageCommand(*static_cast<const Image*>(component.get()), frame, alpha);
            } else if (kinds & kPartText) {
                TextCommand(*static_cast<const Text*>(component.get()), frame, alpha);
            } else if (kinds & kPartParticles) {
                UiParticles(*static_cast<const ParticleSystem*>(component.get()), frame, alpha);
            } else {
                // Only noted here, and pushed after the loop, so the element's own graphics are
                // not cut by its own mask, whatever the component order.
                masks = true;
            }
        }
        if (masks) {
            const Rect bounds = frame.ScreenBounds();
            // Intersecting with the enclosing clip means the top of the stack already accounts for
            // the outer masks, so Placed needs to read only that one.
            clipStack_.push_back(clipStack_.empty() ? bounds : Rect::Intersection(clipStack_.back(), bounds));
        }
        for (const auto& child : object.children()) {
            if (child->activeSelf()) Element(*child, ChildFrame(frame, *child), alpha, canvasScale);
        }
        // Pairs with the push above; without it the clip would leak onto the following siblings.
        if (masks) clipStack_.pop_back();
    }

    DrawCommand Placed(const ElementFrame& frame, float alpha, Color color) {
        DrawCommand c;
        const Rect local = frame.LocalRect();
        c.center = frame.toScreen.Apply(local.center());
        // The lengths of the transformed axes are the scales along x and y, whatever the rotation.
        // With a = 0 and b = 2, sx is 2 and the rotation below comes out as 90 degrees.
        const float sx = std::sqrt(frame.toScreen.a * frame.toScreen.a + frame.toScreen.b * frame.toScreen.b);
        const float sy = std::sqrt(frame.toScreen.c * frame.toScreen.c + frame.toScreen.d * frame.toScreen.d);
        c.size = {local.width * sx, local.height * sy};
        c.rotation = std::atan2(frame.toScreen.b, frame.toScreen.a) * kRadToDeg;
        // Canvas space flips y on the way to the screen, so an unmirrored element has a negative determinant.
        c.flipX = frame.toScreen.a * frame.toScreen.d - frame.toScreen.b * frame.toScreen.c > 0;
        c.color = WithAlpha(color, alpha);
        if (!clipStack_.empty()) {
            c.clipped = true;
            c.clip = clipStack_.back();
        }
        return c;
    }

    void ImageCommand(const Image& image, const ElementFrame& frame, float alpha) {
        if (image.color.a * alpha <= 0) return;
        DrawCommand c = Placed(frame, alpha, image.color);
        c.kind = image.sprite.empty() ? DrawCommand::Kind::Solid : DrawCommand::Kind::Sprite;
        c.sprite = &image.sprite;
        c.filled = image.type == ImageType::Filled;
        // An empty fill shows nothing, so no command is made; amounts above 1 are clamped to a
        // full one below.
        if (c.filled && image.fillAmount <= 0) return;
        c.fillMethod = image.fillMethod;
        c.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        c.fillOrigin = image.fillOrigin;
        c.fillClockwise = image.fillClockwise;
        c.preserveAspect = image.preserveAspect;
        Emit(c);
    }

    void TextCommand(const Text& text, const ElementFrame& frame, float alpha) {
        if (text.text.empty() || text.color.a * alpha <= 0) return;
        DrawCommand c = Placed(frame, alpha, text.color);
        c.kind = DrawCommand::Kind::Text;
        c.text = &text.text;
        const float sy = std::sqrt(frame.toScreen.c * frame.toScreen.c + frame.toScreen.d * frame.toScreen.d);
        // Glyph size follows the vertical scale alone: a font size of 40 under a scale of 1.5
        // gives 60 pixels.
        c.fontPixels = text.fontSize * sy;
        c.alignment = text.alignment;
        c.wrap = text.wrap;
        c.bold = text.bold;
        Emit(c);
    }

    void UiParticles(const ParticleSystem& p, const ElementFrame& frame, float alpha) {
        // Under a canvas, particle units are canvas units from the element's pivot.
        for (const Particle& particle : p.particles()) {
            const float size = p.SizeOf(particle);
            ElementFrame at = frame;
            at.toScreen =
                frame.toScreen * Affine2D::PlaceRotateScale(particle.position, particle.rotation, {1, 1});
            at.size = {size, size};
            // A centered pivot puts the middle of the square on the particle's position, so it
            // turns about its own center.
            at.pivot = {0.5f, 0.5f};
            DrawCommand c = Placed(at, alpha, p.ColorOf(particle));
            c.kind = DrawCommand::Kind::Sprite;
            c.sprite = p.sprite.empty() ? &DefaultParticle() : &p.sprite;
            Emit(c);
        }
    }

    DrawList& out_;
    float pixelsPerUnit_ = 1;
    std::vector<Rect> clipStack_;
};

}  // namespace

std::uint64_t CommandHash(const DrawCommand& c) {
    if (c.hash != 0) return c.hash;
    // Every command of every frame is hashed, so the small fields share words.
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    const auto pair = [](std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; };
    // Kind and alignment get four bits each, then come the single-bit flags from bit 8: bold text
    // sets 2 for its kind and 4096 for bold. An enum value of 16 or more would spill into its
    // neighbor.
    std::uint32_t flags = static_cast<std::uint32_t>(c.kind) | static_cast<std::uint32_t>(c.alignment) << 4 |
                          std::uint32_t{c.flipX} << 8 | std::uint32_t{c.filled} << 9 |
                          std::uint32_t{c.preserveAspect} << 10 | std::uint32_t{c.wrap} << 11 |
                          std::uint32_t{c.bold} << 12 | std::uint32_t{c.clipped} << 13;
    // Fill settings count only for filled images, so changing them on an unfilled one leaves the
    // hash as it was and causes no redraw.
    if (c.filled)
        flags |= static_cast<std::uint32_t>(c.fillMethod) << 16 | std::uint32_t{c.fillClockwise} << 20;
    Hash h;
    h.Word(flags);
    if (c.filled) h.Word(pair(static_cast<std::uint32_t>(c.fillOrigin), bits(c.fillAmount)));
    h.String(c.sprite);
    h.String(c.text);
    h.Word(pair(bits(c.center.x), bits(c.center.y)));
    h.Word(pair(bits(c.size.x), bits(c.size.y)));
    h.Word(pair(bits(c.rotation), bits(c.fontPixels)));
    h.Word(pair(bits(c.color.r), bits(c.color.g)));
    h.Word(pair(bits(c.color.b), bits(c.color.a)));
    if (c.clipped) {
        h.Word(pair(bits(c.clip.x), bits(c.clip.y)));
        h.Word(pair(bits(c.clip.width), bits(c.clip.height)));
    }
    return h.value != 0 ? h.value : 1;  // 0 means "not hashed yet"
}

Rect CommandBounds(const DrawCommand& c, float screenWidth) {
    // Rotation never takes a rectangle past its half diagonal; a pixel more covers edge rounding.
    const float reach = 0.5f * std::sqrt(c.size.x * c.size.x + c.size.y * c.size.y) + 1;
    Rect bounds{c.center.x - reach, c.center.y - reach, 2 * reach, 2 * reach};
    if (c.kind == DrawCommand::Kind::Text) {
        // A label may run past its rectangle sideways, and its lines past it by a line.
        bounds = {0, c.center.y - reach - c.fontPixels, screenWidth, 2 * (reach + c.fontPixels)};
    }
    return c.clipped ? Rect::Intersection(bounds, c.clip) : bounds;
}

std::uint64_t DrawList::Signature() const {
    Hash h;
    h.Value(Screen::width());
    h.Value(Screen::height());
    h.Value(clearColor);
    // Reuses the hash stored by Emit, so a command built here is not hashed field by field again.
    for (const DrawCommand& c : commands) h.Value(CommandHash(c));
    return h.value;
}

void BuildDrawList(DrawList& out) {
    out.commands.clear();
    out.clearColor = Color::Black();
    // Without an engine the result is an empty black frame rather than the previous one.
    if (!Engine::Exists()) return;
    Builder builder(out);
    const std::vector<Canvas*> canvases = RootCanvasesInDrawOrder();
    for (const Canvas* canvas : canvases) {
        if (!canvas->renderAboveWorld) builder.CanvasTree(*canvas);
    }
    // Without an active main camera the world is left out and the clear color stays black, but the
    // canvases are still drawn.
    if (const Camera* camera = Camera::main(); camera && camera->isActiveAndEnabled()) {
        out.clearColor = camera->backgroundColor;
        builder.World(*camera);
    }
    for (const Canvas* canvas : canvases) {
        if (canvas->renderAboveWorld) builder.CanvasTree(*canvas);
    }
}

}  // namespace Lumora::Engine
