#include "platform/engine/PictureHeader.h"

#include <cstdint>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Engine {
namespace {

std::uint32_t At(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<PictureHeader> PngHeader(std::string_view bytes, std::string& error) {
    // The signature, then the IHDR chunk's length, type, width and height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
        error = "the PNG picture is cut off before its size";
        return std::nullopt;
    }
    const std::uint32_t width = At(bytes, 16, 4);
    const std::uint32_t height = At(bytes, 20, 4);
    // PNG allows up to 2^31 - 1; anything larger is not a PNG.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        error = "the PNG picture declares an impossible size";
        return std::nullopt;
    }
    return PictureHeader{PictureHeader::Format::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool IsFrameMarker(unsigned char marker) {
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> JpegHeader(std::string_view bytes, std::string& error) {
    // Walks the segments after the start marker until the frame header, which holds the size.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) break;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image or start of scan: no frame seen
        const std::uint32_t length = At(bytes, at + 2, 2);
        if (length < 2) break;
        if (IsFrameMarker(marker)) {
            if (at + 9 > bytes.size()) break;
            const auto height = static_cast<int>(At(bytes, at + 5, 2));
            const auto width = static_cast<int>(At(bytes, at + 7, 2));
            return PictureHeader{PictureHeader::Format::Jpeg, width, height};
        }
        at += 2 + length;
    }
    error = "the JPEG picture has no readable frame size";
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes, std::string& error) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PngHeader(bytes, error);
    if (bytes.size() >= 3 && bytes.starts_with("\xFF\xD8\xFF")) return JpegHeader(bytes, error);
    error = "the picture is neither a PNG nor a JPEG";
    return std::nullopt;
}

std::optional<PictureHeader> CheckPicture(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxPictureBytes) {
        error = "the picture is larger than " + ByteCountText(kMaxPictureBytes);
        return std::nullopt;
    }
    std::optional<PictureHeader> header = ReadPictureHeader(bytes, error);
    if (!header) return std::nullopt;
    const long long pixels = static_cast<long long>(header->width) * header->height;
    if (header->width < 1 || header->height < 1 || header->width > kMaxPictureSide ||
        header->height > kMaxPictureSide || pixels > kMaxPicturePixels) {
        error = "the picture's size of " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + " pixels is outside what the game shows";
        return std::nullopt;
    }
    return header;
}

}  // namespace Lumora::Engine
