/*
 * Keeps the channels and scheduled notifications as one JSON document in the player's store and
 * hands the due ones to a backend. A Scheduler call that changes the set loads the whole document,
 * edits the copy and saves it back; the backend pointer is the only state held here between calls.
 * Two loaded copies must not be edited side by side, as the later save would replace the earlier
 * one.
 */
#include "platform/notifications/Notifications.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Store.h"

namespace Lumora::Platform::Notifications {
namespace {

using nlohmann::json;

constexpr std::string_view kStoreKey = "local_notifications";

// Returned by reference so that UseBackend can assign through it; ClearShown and ShowDue read the
// same pointer.
Backend*& CurrentBackend() {
    static Backend* backend = nullptr;
    return backend;
}

struct Saved {
    std::vector<Channel> channels;
    std::vector<Notification> scheduled;
    // Saved with the set and kept by CancelAll, so a cancelled notification's id is not handed out
    // again.
    int nextId = 1;
};

json ToJson(const Notification& n) {
    return {{"id", n.id},
            {"channel", n.channelId},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"accent", n.accentColor},
            {"fireTime", n.fireTime},
            {"repeatHours", n.repeatHours}};
}

// A missing key or a wrong type throws, and Load then drops the whole set. A key added here as
// required therefore makes every document saved before it unreadable.
Notification FromJson(const json& j) {
    Notification n;
    n.id = j.at("id").get<int>();
    n.channelId = j.at("channel").get<std::string>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.accentColor = j.at("accent").get<std::uint32_t>();
    n.fireTime = j.at("fireTime").get<std::int64_t>();
    n.repeatHours = j.at("repeatHours").get<int>();
    return n;
}

// An unreadable set is dropped with a log line: a lost reminder is better than a game that cannot
// start, and the next scheduling writes a good one.
Saved Load() {
    Saved saved;
    const std::string text = Engine::Store::GetString(kStoreKey);
    // Empty text counts as no schedule yet; parsing it would throw and log a warning.
    if (text.empty()) return saved;
    try {
        const json document = json::parse(text);
        for (const json& c : document.at("channels")) {
            saved.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                      c.at("description").get<std::string>(), c.at("importance").get<int>()});
        }
        for (const json& n : document.at("scheduled")) saved.scheduled.push_back(FromJson(n));
        saved.nextId = document.at("nextId").get<int>();
    } catch (const json::exception& error) {
        Engine::Log::Warning(
            std::string("Notifications: the stored schedule is unreadable and is dropped (") + error.what() +
            ")");
        // Not `saved`: it may already hold channels read before a later entry threw.
        return {};
    }
    return saved;
}

void Save(const Saved& saved) {
    json channels = json::array();
    for (const Channel& c : saved.channels) {
        channels.push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    json scheduled = json::array();
    for (const Notification& n : saved.scheduled) scheduled.push_back(ToJson(n));
    const json document = {{"channels", channels}, {"scheduled", scheduled}, {"nextId", saved.nextId}};
    Engine::Store::SetString(kStoreKey, document.dump());
}

}  // namespace

void RecordingBackend::Show(const Notification& notification) {
    shown.push_back(notification);
    Engine::Log::Info("Notification shown: " + notification.title + " - " + notification.text);
}

void Scheduler::UseBackend(Backend* backend) {
    CurrentBackend() = backend;
}

void Scheduler::RegisterChannel(const Channel& channel) {
    Saved saved = Load();
    // Registering an id again replaces the channel and moves it to the end.
    std::erase_if(saved.channels, [&](const Channel& c) { return c.id == channel.id; });
    saved.channels.push_back(channel);
    Save(saved);
}

std::vector<Channel> Scheduler::Channels() {
    return Load().channels;
}

int Scheduler::Schedule(Notification notification) {
    Saved saved = Load();
    // Any id the caller set is overwritten. With nextId 7 the notification gets 7 and 8 is stored.
    notification.id = saved.nextId++;
    saved.scheduled.push_back(std::move(notification));
    Save(saved);
    // The parameter has been moved from, so the id is read from the stored copy.
    return saved.scheduled.back().id;
}

std::vector<Notification> Scheduler::Scheduled() {
    return Load().scheduled;
}

void Scheduler::CancelAll() {
    Saved saved = Load();
    saved.scheduled.clear();
    Save(saved);
}

void Scheduler::ClearShown() {
    if (Backend* backend = CurrentBackend()) backend->ClearShown();
}

int Scheduler::ShowDue(std::int64_t now) {
    Backend* backend = CurrentBackend();
    if (!backend) return 0;
    Saved saved = Load();
    int shown = 0;
    // Entries are moved out of saved.scheduled into this list, in the same order.
    std::vector<Notification> kept;
    for (Notification& n : saved.scheduled) {
        if (n.fireTime > now) {
            kept.push_back(std::move(n));
            continue;
        }
        backend->Show(n);
        ++shown;
        if (n.repeatHours > 0) {
            // The result is strictly after `now`. With fireTime 1000, one hour and now 9000, 8000
            // / 3600 + 1 is 3 steps, giving 11800; when now equals fireTime it is one step.
            const std::int64_t step = static_cast<std::int64_t>(n.repeatHours) * 3600;
            // One showing for the times missed while the game was closed, then the next time ahead.
            n.fireTime += ((now - n.fireTime) / step + 1) * step;
            kept.push_back(std::move(n));
        }
    }
    // When nothing was due the stored set still holds, so the store is not written.
    if (shown > 0) {
        saved.scheduled = std::move(kept);
        Save(saved);
    }
    return shown;
}

}  // namespace Lumora::Platform::Notifications
