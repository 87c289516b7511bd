/*
 * Checks reminders first on the scheduler alone and then in the running program. The scheduler is
 * used through static calls and keeps its channels and reminders in whichever store is in use,
 * while a backend does the showing. One fixture lends it a memory store and a recording backend;
 * the flow test launches the program and then points the scheduler at that program's store file.
 * Whoever lends a store or backend must detach it before it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/notifications/Notifications.h"
#include "tests/frontend/ProgramFixture.h"

namespace {

using Lumora::Platform::Notifications::Notification;
using Lumora::Platform::Notifications::RecordingBackend;
using Lumora::Platform::Notifications::Scheduler;

constexpr std::int64_t kHour = 3600;

// Times are in seconds, while the repeat is in hours, and a repeat of 0 means the reminder fires
// once.
Notification At(std::int64_t fireTime, const std::string& title, int repeatHours = 0) {
    Notification n;
    n.title = title;
    n.text = title + " text";
    n.fireTime = fireTime;
    n.repeatHours = repeatHours;
    return n;
}

class NotificationScheduler : public ::testing::Test {
protected:
    // The scheduler, store and log receive pointers into this fixture, and the log sink captures
    // it too. TearDown runs before the members are destroyed, so undoing all three there leaves
    // nothing pointing at a dead object.
    void SetUp() override {
        Lumora::Engine::Store::Use(&store);
        Scheduler::UseBackend(&backend);
        previousSink = Lumora::Engine::Log::SetSink(
            [this](Lumora::Engine::LogLevel, std::string_view line) { log += std::string(line) + "\n"; });
    }
    void TearDown() override {
        Lumora::Engine::Log::SetSink(previousSink);
        Scheduler::UseBackend(nullptr);
        Lumora::Engine::Store::Use(nullptr);
    }
    Lumora::Engine::MemoryStore store;
    RecordingBackend backend;
    Lumora::Engine::Log::Sink previousSink;
    std::string log;
};

TEST_F(NotificationScheduler, ShowsEachReminderWhenItsTimeHasComeAndRepeatsOnlyTheRepeatingOne) {
    Scheduler::Schedule(At(10 * kHour, "once"));
    Scheduler::Schedule(At(20 * kHour, "daily", 24));
    // The fire time itself counts as due: at 35999 s nothing shows, at 36000 s the first reminder
    // does.
    EXPECT_EQ(Scheduler::ShowDue(10 * kHour - 1), 0);
    EXPECT_EQ(Scheduler::ShowDue(10 * kHour), 1);
    ASSERT_EQ(backend.shown.size(), 1u);
    EXPECT_EQ(backend.shown[0].title, "once");

    // Away for three days: the daily one shows once, then waits for its next time after now.
    EXPECT_EQ(Scheduler::ShowDue(20 * kHour + 3 * 24 * kHour + 5), 1);
    // The clock stands at 92 h and 5 s. The times at 20, 44, 68 and 92 h have passed and yield a
    // single showing, and the next is 116 h. The one-time reminder is gone, so one entry is left.
    ASSERT_EQ(Scheduler::Scheduled().size(), 1u);
    EXPECT_EQ(Scheduler::Scheduled()[0].fireTime, 20 * kHour + 4 * 24 * kHour);
    EXPECT_EQ(Scheduler::ShowDue(20 * kHour + 3 * 24 * kHour + 6), 0);
}

TEST_F(NotificationScheduler, TheScheduleOutlivesTheRunAndABrokenOneIsDroppedNotFatal) {
    const int first = Scheduler::Schedule(At(kHour, "a"));
    const int second = Scheduler::Schedule(At(2 * kHour, "b"));
    EXPECT_NE(first, second);
    Scheduler::RegisterChannel(
        {"notification_channel_id", "Get back to the game!", "Notification from Game", 3});
    // Nothing shows without a backend, and nothing due is lost meanwhile.
    Scheduler::UseBackend(nullptr);
    // At 3 h both reminders are due, yet the count is 0 and both stay scheduled.
    EXPECT_EQ(Scheduler::ShowDue(3 * kHour), 0);
    EXPECT_EQ(Scheduler::Scheduled().size(), 2u);
    EXPECT_EQ(Scheduler::Channels().at(0).name, "Get back to the game!");

    // Three ways to be broken: text that is not JSON, an entry that has only an id, and valid JSON
    // with a list where an object belongs.
    for (const char* broken :
         {"{not json", R"({"channels": [], "scheduled": [{"id": 1}], "nextId": 2})", "[]"}) {
        SCOPED_TRACE(broken);
        store.SetString("local_notifications", broken);
        EXPECT_TRUE(Scheduler::Scheduled().empty());
        EXPECT_NE(log.find("unreadable"), std::string::npos);
        // Scheduling must work again straight after a broken value, and the new reminder is then
        // the only entry.
        EXPECT_GT(Scheduler::Schedule(At(kHour, "fresh")), 0);
        EXPECT_EQ(Scheduler::Scheduled().size(), 1u);
    }
}

class ReminderFlow : public Lumora::Testing::ProgramTest {};

TEST_F(ReminderFlow, LaunchingTwiceSchedulesTheRemindersOnceAndADueOneIsShown) {
    // Reads what the program left in its store file. The results are copied out and the store is
    // detached before the file handle goes away at the end of the call.
    const auto scheduled = [this] {
        const auto file = OpenStore();
        Lumora::Engine::Store::Use(file.get());
        const auto set = Scheduler::Scheduled();
        const auto channels = Scheduler::Channels();
        const bool marked = file->HasKey("rnd__local__notification__setted");
        Lumora::Engine::Store::Use(nullptr);
        EXPECT_TRUE(marked);
        EXPECT_EQ(channels.size(), 1u);
        return set;
    };
    ASSERT_EQ(Run("--scene HomeScene --seconds 0.5"), 0) << Output();
    const auto first = scheduled();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].channelId, "notification_channel_id");
    EXPECT_FALSE(first[0].title.empty());
    // The first fires 20 h after now, the second the first two durations (20 h + 24 h) after now.
    EXPECT_EQ(first[1].fireTime - first[0].fireTime, 24 * kHour);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].repeatHours, i == 2 ? 48 : 0) << i;  // the second-to-last repeats
    }
    ASSERT_EQ(Run("--scene HomeScene --seconds 0.5"), 0) << Output();
    EXPECT_EQ(scheduled(), first);

    // A reminder whose time has passed shows while the game runs, and is done with.
    {
        const auto file = OpenStore();
        Lumora::Engine::Store::Use(file.get());
        // Clears the four reminders from the launches above, so that the one at second 1, long
        // past, is the only one left to show.
        Scheduler::CancelAll();
        Scheduler::Schedule(At(1, "Come back"));
        Lumora::Engine::Store::Use(nullptr);
    }
    ASSERT_EQ(Run("--scene HomeScene --seconds 1.5"), 0) << Output();
    EXPECT_NE(Output().find("Notification shown: Come back"), std::string::npos) << Output();
    // Empty also means that this launch did not schedule the usual four again: the marker key
    // survived CancelAll, as the lambda checks.
    EXPECT_TRUE(scheduled().empty());
}

}  // namespace
