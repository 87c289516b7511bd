#pragma once

#include <SDL.h>

namespace Lumora::Platform {

// A picture in memory that draws go straight into: 32-bit ARGB pixels, and the rectangle a draw may
// change (already within the picture).
struct PixelTarget {
    Uint32* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    SDL_Rect clip{};
};

// The software renderer's fills and copies, with SDL's own arithmetic (modulate, then blend with
// premultiplied alpha), done a row at a time in a form the compiler vectorises. SDL's blitters take
// several nanoseconds a pixel for a translucent fill or a fading, scaled picture: a popup opening
// over the board cost most of a frame.

// Fills `rect`; `blend` mixes by the colour's alpha, otherwise the colour replaces what is there.
void FillPixels(const PixelTarget& target, const SDL_Rect& rect, SDL_Color color, bool blend);

// Draws the `src` part of an ARGB8888 `picture` into `dest`, scaled (nearest pixel) when the sizes
// differ and mirrored with `flipX`; `tint` modulates colour and alpha. Without `blend` the tinted
// pixels replace what is there.
void CopyPixels(const PixelTarget& target, const SDL_Surface& picture, const SDL_Rect& src,
                const SDL_Rect& dest, SDL_Color tint, bool blend, bool flipX);

// `surface` as ARGB8888 pixels the blitter reads, converted when it is in another format; takes
// ownership (the original is freed) and returns null when the conversion fails.
SDL_Surface* TakeAsArgb(SDL_Surface* surface);

}  // namespace Lumora::Platform
