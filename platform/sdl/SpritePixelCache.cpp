/*
 * Stores rasterised surfaces as files and reads them back as new surfaces. Load and Save apply the
 * same size threshold and get the name from the same helper, so both reach the same file for the
 * same art and size. A file is a raw header followed by the rows without padding. Save writes
 * under a temporary name, renames, then trims the folder; when anything fails, the methods return
 * quietly and the caller goes on with its own rasterising.
 */
#include "platform/sdl/SpritePixelCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/engine/Fnv1a.h"

namespace Lumora::Platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 4> kMagic = {'L', 'M', 'P', 'X'};
constexpr std::uint32_t kVersion = 1;
// The limit itself counts: 256 x 256 gets a file, while 200 x 200, with 40,000 pixels, does not.
constexpr int kWorthPixels = 256 * 256;
// Old sizes and old art pile up over window resizes and updates; past this many files the oldest go.
constexpr std::size_t kMaxFiles = 48;

// Written and read as raw bytes, so the fields' order and types are the file layout. Changing them
// calls for a new kVersion, or older files would be read under the new layout.
struct Header {
    std::array<char, 4> magic = kMagic;
    std::uint32_t version = kVersion;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;  // SDL's pixel format, always one of four bytes a pixel
};

// Widened before multiplying, so the product is not computed in int. With a height of 1 it gives
// the length of a row: 540 pixels make 2,160 bytes.
std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void DropOldest(const fs::path& folder) {
    std::error_code error;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // A file still being written ends in .partial, so it is neither counted nor removed here.
        if (entry.path().extension() == ".px") files.emplace_back(entry.last_write_time(error), entry.path());
    }
    if (files.size() <= kMaxFiles) return;
    // Pairs compare by time first, which puts the oldest in front: of 50 files, the first two go.
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + kMaxFiles < files.size(); ++i) fs::remove(files[i].second, error);
}

}  // namespace

bool SpritePixelCache::Worth(int width, int height) {
    return static_cast<long>(width) * height >= kWorthPixels;
}

std::string SpritePixelCache::FileFor(std::string_view svg, int width, int height) const {
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "%016llx-%dx%d.px",
                  static_cast<unsigned long long>(Engine::Fnv1a64(svg)), width, height);
    return (fs::path(folder_) / name.data()).string();
}

SDL_Surface* SpritePixelCache::Load(std::string_view svg, int width, int height) const {
    if (folder_.empty() || !Worth(width, height)) return nullptr;
    std::ifstream in(FileFor(svg, width, height), std::ios::binary);
    if (!in) return nullptr;
    Header header;
    // The format check matters for memory too: rows of four bytes a pixel are read straight into a
    // surface made in this format.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != kMagic ||
        header.version != kVersion || header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) || SDL_BYTESPERPIXEL(header.format) != 4)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, header.format);
    if (!surface) return nullptr;
    const std::size_t row = PixelBytes(width, 1);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        // Row by row, because a surface's pitch may be wider than its pixels and the file holds no
        // padding.
        ok = static_cast<bool>(
            in.read(static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    static_cast<std::streamsize>(row)));
    }
    // A file longer than its header says was not written by us whole: trust none of it.
    ok = ok && in.peek() == std::char_traits<char>::eof();
    if (!ok) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The caller owns the surface from here on.
    return surface;
}

void SpritePixelCache::Save(std::string_view svg, const SDL_Surface& surface) const {
    if (folder_.empty() || !Worth(surface.w, surface.h) || !surface.format ||
        surface.format->BytesPerPixel != 4)
        return;
    std::error_code error;
    fs::create_directories(folder_, error);
    const std::string file = FileFor(svg, surface.w, surface.h);
    const std::string partial = file + ".partial";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        Header header;
        header.width = static_cast<std::uint32_t>(surface.w);
        header.height = static_cast<std::uint32_t>(surface.h);
        header.format = surface.format->format;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        const std::size_t row = PixelBytes(surface.w, 1);
        for (int y = 0; y < surface.h && out; ++y) {
            out.write(
                static_cast<const char*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                static_cast<std::streamsize>(row));
        }
        // Flushing brings out write errors still hidden in the buffer, such as a full disk, before
        // the file gets its real name.
        if (!out.flush()) {
            out.close();
            fs::remove(partial, error);
            return;
        }
    }
    // Renamed into place, so a launch killed mid-write leaves no half file under the real name.
    fs::rename(partial, file, error);
    if (error) fs::remove(partial, error);
    // Last, so that the new file is counted: a 49th file pushes out the oldest.
    DropOldest(folder_);
}

}  // namespace Lumora::Platform
