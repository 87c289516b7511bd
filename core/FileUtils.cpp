#include "core/FileUtils.h"

namespace Lumora::Core {

bool FileUtils::FileExists(std::string_view path) {
    return Engine::Resources::Exists(path);
}

std::string FileUtils::MissingResourceError(std::string_view path) {
    return std::string(path) + ": resource not found";
}

}  // namespace Lumora::Core
