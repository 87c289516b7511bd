#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/TintedTexture.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): the library's own name

namespace Lumora::Platform {

// Rendered labels (white, tinted when drawn) keyed by their text and layout, and the fonts behind
// them. Without a font file, texts are skipped with one log line.
class TextCache {
public:
    struct Rendered {
        TintedTexture texture;
        int width = 0;
        int height = 0;
    };
    // A label as drawn: its text, size and layout. A lookup names the text without copying it.
    template <class String>
    struct BasicKey {
        String text;
        int pixels;
        int wrapWidth;  // 0: no wrapping
        int align;      // 0 left, 1 centre, 2 right
        bool bold;
    };
    using Key = BasicKey<std::string_view>;

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label as drawn at `key`'s size. Given `scale`, a size passing by in an animation may get
    // the nearest size rendered instead, to be drawn `scale` times its size.
    Rendered* Get(const Key& key, float* scale = nullptr);
    // Whether a stand-in was returned since the last call: the label then needs drawing again until
    // its own size is ready, even if nothing on screen moves.
    bool TakeStandInShown() {
        const bool shown = standInShown_;
        standInShown_ = false;
        return shown;
    }
    void EndFrame();
    bool hasFont() const { return !regularPath_.empty(); }
    // Keeps labels as pixels for our own blitter instead of making textures (software renderer).
    void KeepPixels(bool keep) { keepPixels_ = keep; }

private:
    TTF_Font* Font(int pixels, bool bold);

    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
        int pixels = 0;
    };
    struct Wanted {
        int frames = 0;  // frames in a row the size was asked for
        std::uint64_t lastFrame = 0;
    };
    using StoredKey = BasicKey<std::string>;
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple(a.pixels, a.wrapWidth, a.align, a.bold, std::string_view(a.text)) <
                   std::tuple(b.pixels, b.wrapWidth, b.align, b.bold, std::string_view(b.text));
        }
    };

    SDL_Renderer* renderer_;
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    Entry* StandInFor(const Key& key);

    std::map<StoredKey, Entry, KeyOrder> entries_;
    std::map<StoredKey, Wanted, KeyOrder> wanted_;
    bool standInShown_ = false;
    std::uint64_t frame_ = 0;
    bool keepPixels_ = false;
};

}  // namespace Lumora::Platform
