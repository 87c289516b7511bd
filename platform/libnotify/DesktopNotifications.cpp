/*
 * Sends notifications to the desktop through libnotify, bound at run time instead of linked. Show
 * goes through Ready, which makes the single attempt to load and start the library; if that
 * attempt or a later display fails, the notification goes to the fallback backend. Handles of
 * displayed notifications collect in shown_, which owns one reference to each until ClearShown or
 * the destructor releases it.
 */
#include "platform/libnotify/DesktopNotifications.h"

#include <SDL.h>
#include <libnotify/notify.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/sdl/LoadedFunction.h"

namespace Lumora::Platform {
namespace {

constexpr const char* kLibraryFile = "libnotify.so.4";

// The service's calls, bound from the library at the first notification.
struct NotifyLibrary {
    // decltype takes each pointer's type from the library's header without calling the function,
    // so no link to the library is needed.
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
};

NotifyLibrary& Library() {
    static NotifyLibrary library;
    return library;
}

}  // namespace

// The outcome is remembered either way, so a failed start is neither retried nor logged again. The
// && chain stops at the first missing function, which means init runs only once every pointer is
// bound.
bool DesktopNotifications::Ready() {
    if (tried_) return ready_;
    tried_ = true;
    void* handle = SDL_LoadObject(kLibraryFile);
    NotifyLibrary& lib = Library();
    // The GLib calls come from the libraries the service's library itself loads.
    ready_ = handle && BindLoadedFunction(handle, "notify_init", lib.init) &&
             BindLoadedFunction(handle, "notify_uninit", lib.uninit) &&
             BindLoadedFunction(handle, "notify_notification_new", lib.create) &&
             BindLoadedFunction(handle, "notify_notification_show", lib.show) &&
             BindLoadedFunction(handle, "notify_notification_close", lib.close) &&
             BindLoadedFunction(handle, "g_object_unref", lib.unref) &&
             BindLoadedFunction(handle, "g_error_free", lib.freeError) && lib.init(appName_);
    if (!ready_) {
        Engine::Log::Warning(
            std::string("Notifications: the desktop's notification service is not available (") +
            (handle ? "it did not start" : SDL_GetError()) + "); reminders go to the log");
    }
    return ready_;
}

DesktopNotifications::~DesktopNotifications() {
    // Without a successful start the pointers may be null. Otherwise the references are dropped
    // before uninit, and no close is requested here, unlike in ClearShown.
    if (!ready_) return;
    for (void* handle : shown_) Library().unref(handle);
    Library().uninit();
}

void DesktopNotifications::Show(const Notifications::Notification& notification) {
    if (!Ready()) {
        fallback_.Show(notification);
        return;
    }
    const NotifyLibrary& lib = Library();
    NotifyNotification* shown = lib.create(notification.title.c_str(), notification.text.c_str(), nullptr);
    if (!shown) return;
    GError* error = nullptr;
    if (!lib.show(shown, &error)) {
        Engine::Log::Warning(std::string("Notifications: could not show a reminder: ") +
                             (error ? error->message : "unknown error"));
        // The caller owns the GError and must free it; the notification that failed is released
        // too and never enters shown_.
        if (error) lib.freeError(error);
        lib.unref(shown);
        fallback_.Show(notification);
        return;
    }
    shown_.push_back(shown);
}

void DesktopNotifications::ClearShown() {
    // Nothing shown yet, nothing to load the library for.
    if (shown_.empty()) return;
    const NotifyLibrary& lib = Library();
    for (void* handle : shown_) {
        // A null error pointer means a failed close is ignored. The reference is released
        // regardless, and clearing the list afterwards keeps the destructor from releasing it
        // twice.
        lib.close(static_cast<NotifyNotification*>(handle), nullptr);
        lib.unref(handle);
    }
    shown_.clear();
}

}  // namespace Lumora::Platform
