#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Platform::Notifications {

// A notification channel, as a platform groups its app's notifications.
struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // default
};

// A local notification and when it fires. Times are seconds since 1970 (UTC).
struct Notification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::uint32_t accentColor = 0;  // 0xRRGGBB
    std::int64_t fireTime = 0;
    int repeatHours = 0;  // 0: once

    friend bool operator==(const Notification&, const Notification&) = default;
};

// Whatever shows a notification to the player: the desktop's notification service, or a recorder.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void Show(const Notification& notification) = 0;
    // Takes away the game's notifications that are on screen now.
    virtual void ClearShown() = 0;
};

// Keeps what it was asked to show, and logs each one: headless runs and tests.
class RecordingBackend final : public Backend {
public:
    void Show(const Notification& notification) override;
    void ClearShown() override { ++clears; }

    std::vector<Notification> shown;
    int clears = 0;
};

// The game's scheduled notifications. The scheduled set and the channels live in the player's store,
// so they outlast the run as a phone keeps them; while the game runs, ShowDue hands each notification
// whose time has come to the backend. Main thread only.
class Scheduler {
public:
    // Does not take ownership; null shows nothing (what is due stays scheduled).
    static void UseBackend(Backend* backend);

    static void RegisterChannel(const Channel& channel);
    static std::vector<Channel> Channels();
    // Gives the notification a fresh id (returned) and keeps it until it has fired.
    static int Schedule(Notification notification);
    static std::vector<Notification> Scheduled();
    static void CancelAll();
    static void ClearShown();
    // Shows every notification due at `now`; a repeating one moves on to its next time after `now`,
    // the others are done. Returns how many were shown.
    static int ShowDue(std::int64_t now);
};

}  // namespace Lumora::Platform::Notifications
