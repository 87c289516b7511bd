#include "services/LocalNotificationsManager.h"

#include <cmath>

#include "game/common/ProgressKeys.h"
#include "game/scenes/HomeScene.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/engine/Store.h"
#include "platform/locale/Localization.h"
#include "platform/notifications/Notifications.h"

namespace Lumora::Services {
namespace {

using Platform::Notifications::Scheduler;

std::int64_t NowSeconds() {
    return static_cast<std::int64_t>(std::floor(Engine::Clock::UtcNow().ToUnixSeconds()));
}

Engine::GameObject& BuildManager(Engine::GameObject* parent) {
    Engine::GameObject& object = Engine::CreateGameObject("LocalNotificationsManager", parent);
    auto& manager = object.AddComponent<LocalNotificationsManager>();
    manager.randomTitles = false;
    manager.notificationTitles = {"ReminderTitle0ID", "ReminderTitle1ID", "ReminderTitle2ID",
                                  "ReminderTitle3ID"};
    manager.notificationTexts = {"ReminderText0ID", "ReminderText1ID", "ReminderText2ID", "ReminderText3ID"};
    // A first nudge the next evening, then every few days; the third repeats while the player is away.
    manager.notificationDurations = {20, 24, 48, 72};
    manager.repeatedNotifications = true;
    return object;
}

}  // namespace

void LocalNotificationsManager::Awake() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void LocalNotificationsManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void LocalNotificationsManager::Start() {
    if (instance.get() != this) return;
    // A timer rather than a per-frame check, so a still screen can sleep between checks.
    Invoke(
        "ShowDueReminders", [] { Scheduler::ShowDue(NowSeconds()); }, kCheckSeconds, kCheckSeconds);
    if (notificationDurations.empty()) return;
    Scheduler::ClearShown();
    const auto& scheduledKey = Game::Common::ProfileKeys::NotificationsScheduled;
    if (scheduledKey.Exists()) return;
    // Marked and saved before scheduling: a crash in between loses a set, never doubles it.
    scheduledKey.Set(0);
    Engine::Store::Save();
    Scheduler::RegisterChannel({kChannelId, kChannelName, kChannelDescription, 3});
    ScheduleNotifications();
}

void LocalNotificationsManager::ScheduleNotifications() {
    const std::int64_t now = NowSeconds();
    const int count = static_cast<int>(notificationDurations.size());
    for (int i = 0; i < count; ++i) {
        const int hours =
            i == 0 ? notificationDurations[0] : notificationDurations[i - 1] + notificationDurations[i];
        Platform::Notifications::Notification reminder;
        reminder.channelId = kChannelId;
        reminder.title = Platform::Locale::Text(PickWord(notificationTitles, i));
        reminder.text = Platform::Locale::Text(PickWord(notificationTexts, i));
        reminder.smallIcon = "icon_0";
        reminder.largeIcon = "icon_1";
        reminder.accentColor = kAccentGreen;
        reminder.fireTime = now + static_cast<std::int64_t>(hours) * 3600;
        if (repeatedNotifications && i == count - 2) reminder.repeatHours = notificationDurations[i];
        Scheduler::Schedule(reminder);
        ++scheduledNotifications;
    }
}

std::string LocalNotificationsManager::PickWord(const std::vector<std::string>& ids, int index) const {
    if (ids.empty()) return {};
    // The random switch of the titles rules both lists; the draw leaves out the last text, and a list
    // too short for a draw uses its first entry.
    if (randomTitles) {
        const int range = static_cast<int>(notificationTexts.size()) - 1;
        const int drawn = range > 0 ? Engine::Random::Range(0, range) : 0;
        return ids[static_cast<std::size_t>(drawn) % ids.size()];
    }
    return ids[static_cast<std::size_t>(index) % ids.size()];
}

void RegisterLocalNotificationsManager(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(Game::Scenes::kNotificationsManagerTemplate), BuildManager);
}

}  // namespace Lumora::Services
