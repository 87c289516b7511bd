#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace Lumora::Services {

// The reminders that bring a player back: scheduled once per installation, shown while the game
// runs once their time has come. One lives for the whole run; a later copy destroys itself.
class LocalNotificationsManager : public Engine::Behaviour {
public:
    static constexpr const char* kChannelId = "notification_channel_id";
    static constexpr const char* kChannelName = "Get back to the game!";
    static constexpr const char* kChannelDescription = "Notification from Game";
    static constexpr std::uint32_t kAccentGreen = 0x2F9E2A;
    // How often a due reminder is looked for while the game runs.
    static constexpr double kCheckSeconds = 1.0;

    static inline Engine::Ref<LocalNotificationsManager> instance;

    bool randomTitles = false;
    // Word ids, turned into the current language's texts when the reminders are scheduled.
    std::vector<std::string> notificationTitles;
    bool randomText = false;
    std::vector<std::string> notificationTexts;
    std::vector<int> notificationDurations;  // hours
    bool repeatedNotifications = false;
    int scheduledNotifications = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ScheduleNotifications();
    // The word id for the notification at `index` from `ids`, as the random switch says.
    std::string PickWord(const std::vector<std::string>& ids, int index) const;
};

// The manager's template, which the home screen instantiates by name.
void RegisterLocalNotificationsManager(Engine::Engine& engine);

}  // namespace Lumora::Services
