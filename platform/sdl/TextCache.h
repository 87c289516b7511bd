#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): the library's own name

namespace Lumora::Platform {

// Rendered labels (white, tinted when drawn) keyed by their text and layout, and the fonts behind
// them. Without a font file, texts are skipped with one log line.
class TextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // 0 left, 1 centre, 2 right.
    struct Key {
        std::string text;
        int pixels;
        int wrapWidth;  // 0: no wrapping
        int align;
        bool bold;
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.pixels, a.wrapWidth, a.align, a.bold, a.text) <
                   std::tie(b.pixels, b.wrapWidth, b.align, b.bold, b.text);
        }
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const Rendered* Get(const Key& key);
    void EndFrame();
    bool hasFont() const { return !regularPath_.empty(); }

private:
    TTF_Font* Font(int pixels, bool bold);

    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace Lumora::Platform
