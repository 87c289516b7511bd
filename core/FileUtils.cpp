/*
 * Answers whether a text resource exists by asking the engine's resources.
 */
#include "core/FileUtils.h"

namespace Lumora::Core {

bool FileUtils::FileExists(std::string_view path) {
    return Engine::Resources::Exists(path);
}

}  // namespace Lumora::Core
