#pragma once

#include <memory>
#include <vector>

#include "platform/notifications/Notifications.h"

namespace Lumora::Platform {

// Shows the game's notifications through the desktop's notification service. The service's library
// is loaded when the first notification shows, so a launch never waits for it.
class DesktopNotifications final : public Notifications::Backend {
public:
    explicit DesktopNotifications(const char* appName) : appName_(appName) {}
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Without the service a notification is logged instead.
    void Show(const Notifications::Notification& notification) override;
    void ClearShown() override;

private:
    bool Ready();

    const char* appName_;
    bool tried_ = false;
    bool ready_ = false;
    std::vector<void*> shown_;  // the service's handles, kept to take them away again
    Notifications::RecordingBackend fallback_;
};

}  // namespace Lumora::Platform
