/*
 * Turns package-relative names into files under one root folder and reads them as size-limited
 * text. LoadText and Exists refuse unsuitable names before touching the disk, and the asynchronous
 * load runs the same LoadText on a later frame.
 */
#include "platform/engine/Resources.h"

#include <filesystem>

#include "platform/engine/Engine.h"

namespace Lumora::Engine {
namespace {

std::string& RootFolder() {
    static std::string root = "resources";
    return root;
}

// Resource paths are package-relative names; anything that could leave the root is refused.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is refused: after "Levels/" start
    // is 7, equal to the size, and the last part is empty. For "Levels/3" start reaches 9 and the
    // loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void Resources::SetRoot(std::string root) {
    RootFolder() = std::move(root);
}

const std::string& Resources::Root() {
    return RootFolder();
}

std::string Resources::FilePath(std::string_view path, std::string_view extension) {
    std::string full = RootFolder();
    full += '/';
    full += path;
    full += extension;
    return full;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string error;
    return LoadText(path, kTextLimit, error);
}

std::optional<std::string> Resources::LoadText(std::string_view path, const FileLimit& limit,
                                               std::string& error) {
    // Passing an error code keeps exists from throwing on a file system error; a failed lookup
    // then counts as not found.
    std::error_code missing;
    if (!IsSafePath(path) || !std::filesystem::exists(FilePath(path), missing)) {
        error = "resource not found";
        return std::nullopt;
    }
    return ReadBoundedFile(FilePath(path), limit, error);
}

bool Resources::Exists(std::string_view path) {
    if (!IsSafePath(path)) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(FilePath(path), error);
}

void Resources::LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done) {
    // The closure owns the path and callback until it runs. The file is read inside that frame,
    // and `done` must hold a function because it is called unchecked.
    Engine::Get().PostNextFrame([path = std::move(path), done = std::move(done)] { done(LoadText(path)); });
}

}  // namespace Lumora::Engine
