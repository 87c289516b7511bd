/*
 * Reads the operstate file of each entry in the interfaces folder and answers LocalArea at the
 * first non-loopback one that starts with up or unknown; failing that, it tells interfaces that
 * are down apart from a system that gave no answer.
 */
#include "platform/web/DesktopReachability.h"

#include <filesystem>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Platform::Web {

Reachability DesktopReachability(const std::string& interfacesFolder) {
    std::error_code error;
    std::filesystem::directory_iterator it(interfacesFolder, error);
    if (error) return Reachability::Unknown;
    bool anyKnown = false;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) return Reachability::Unknown;
        if (it->path().filename() == "lo") continue;
        std::string readError;
        const std::optional<std::string> state = Engine::ReadBoundedFile(
            (it->path() / "operstate").string(), {"an interface state", 64}, readError);
        if (!state) continue;
        anyKnown = true;
        // "unknown" is what many tunnels and some drivers report while they carry traffic.
        if (state->starts_with("up") || state->starts_with("unknown")) return Reachability::LocalArea;
    }
    // With only lo present, or no state file readable, nothing was learned, so the answer stays
    // Unknown.
    return anyKnown ? Reachability::NotReachable : Reachability::Unknown;
}

}  // namespace Lumora::Platform::Web
