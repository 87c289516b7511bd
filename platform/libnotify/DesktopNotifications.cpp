#include "platform/libnotify/DesktopNotifications.h"

#include <libnotify/notify.h>

#include "platform/engine/Log.h"

namespace Lumora::Platform {

std::unique_ptr<DesktopNotifications> DesktopNotifications::Open(const char* appName) {
    if (!notify_is_initted() && !notify_init(appName)) {
        Engine::Log::Warning("Notifications: the desktop's notification service is not available");
        return nullptr;
    }
    return std::unique_ptr<DesktopNotifications>(new DesktopNotifications());
}

DesktopNotifications::~DesktopNotifications() {
    for (void* handle : shown_) g_object_unref(G_OBJECT(handle));
    notify_uninit();
}

void DesktopNotifications::Show(const Notifications::Notification& notification) {
    NotifyNotification* shown =
        notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
    notify_notification_set_category(shown, "im.received");
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        Engine::Log::Warning(std::string("Notifications: could not show a reminder: ") +
                             (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(shown));
        return;
    }
    shown_.push_back(shown);
}

void DesktopNotifications::ClearShown() {
    for (void* handle : shown_) {
        auto* shown = static_cast<NotifyNotification*>(handle);
        notify_notification_close(shown, nullptr);
        g_object_unref(G_OBJECT(shown));
    }
    shown_.clear();
}

}  // namespace Lumora::Platform
