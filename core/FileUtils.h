#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "core/LoadResult.h"
#include "platform/engine/Resources.h"

namespace Lumora::Core {

// A record that converts itself from JSON text; the converter lives with the record so this layer
// needs no knowledge of the record types above it.
template <class T>
concept JsonRecord = requires(std::string_view text, std::string_view resourceName) {
    { T::FromJsonText(text, resourceName) } -> std::same_as<LoadResult<T>>;
};

class FileUtils {
public:
    // Loads the text resource at path and converts it into a new record; the error names the path.
    template <JsonRecord T>
    static LoadResult<T> LoadJsonFile(std::string_view path) {
        auto text = Engine::Resources::LoadText(path);
        if (!text) return LoadResult<T>::Failure(MissingResourceError(path));
        return T::FromJsonText(*text, path);
    }

    // True when a text resource exists at path.
    static bool FileExists(std::string_view path);

private:
    static std::string MissingResourceError(std::string_view path);
};

}  // namespace Lumora::Core
