#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// The format and pixel size of a picture, read from its first bytes without decoding it. A picture
// from outside (a download) is decoded only once its header passes `CheckPicture`, so a small file
// that claims a huge size cannot take all memory when it is unpacked.
struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
inline constexpr int kMaxPictureSide = 4096;
// About 32 MiB once decoded to four bytes a pixel.
inline constexpr long long kMaxPicturePixels = 8LL << 20;

// The header of a PNG or JPEG picture, or nothing when the bytes are neither or are cut off before
// the size; `error` then says why.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& error);

// The header when the picture may be decoded: at most kMaxPictureBytes, a PNG or JPEG, and a pixel
// size of at least 1 x 1 within the caps above. Otherwise nothing, and `error` says why.
std::optional<PictureHeader> CheckPicture(std::string_view bytes, std::string& error);

}  // namespace Lumora::Engine
