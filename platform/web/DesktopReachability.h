#pragma once

#include <string>

#include "platform/web/Web.h"

namespace Lumora::Platform::Web {

// A cheap look at the machine's network interfaces (no traffic): a non-loopback interface that is up
// means a local network; all of them down means none; a system that does not say is Unknown.
Reachability DesktopReachability(const std::string& interfacesFolder = "/sys/class/net");

}  // namespace Lumora::Platform::Web
