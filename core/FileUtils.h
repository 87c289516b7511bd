#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "core/LoadResult.h"
#include "platform/engine/Resources.h"

namespace Lumora::Core {

// A record that converts itself from JSON text; the converter lives with the record so this layer
// needs no knowledge of the record types above it.
// It also says how large its file may be.
template <class T>
concept JsonRecord = requires(std::string_view text, std::string_view resourceName) {
    { T::FromJsonText(text, resourceName) } -> std::same_as<LoadResult<T>>;
    { T::kFileLimit } -> std::convertible_to<Engine::FileLimit>;
};

class FileUtils {
public:
    // Loads the text resource at path and converts it into a new record; the error names the path.
    template <JsonRecord T>
    static LoadResult<T> LoadJsonFile(std::string_view path) {
        std::string error;
        auto text = Engine::Resources::LoadText(path, T::kFileLimit, error);
        if (!text) return LoadResult<T>::Failure(std::string(path) + ": " + error);
        return T::FromJsonText(*text, path);
    }

    // The same from a file on disk (a designer's level, a test's configuration); the error names it.
    template <JsonRecord T>
    static LoadResult<T> LoadJsonFileFromDisk(const std::string& file) {
        std::string error;
        auto text = Engine::ReadBoundedFile(file, T::kFileLimit, error);
        if (!text) return LoadResult<T>::Failure(file + ": " + error);
        return T::FromJsonText(*text, file);
    }

    // True when a text resource exists at path.
    static bool FileExists(std::string_view path);
};

}  // namespace Lumora::Core
