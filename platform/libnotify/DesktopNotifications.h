#pragma once

#include <memory>
#include <vector>

#include "platform/notifications/Notifications.h"

namespace Lumora::Platform {

// Shows the game's notifications through the desktop's notification service.
class DesktopNotifications final : public Notifications::Backend {
public:
    // Null when the desktop has no notification service to talk to.
    static std::unique_ptr<DesktopNotifications> Open(const char* appName);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void Show(const Notifications::Notification& notification) override;
    void ClearShown() override;

private:
    DesktopNotifications() = default;
    std::vector<void*> shown_;  // the service's handles, kept to take them away again
};

}  // namespace Lumora::Platform
