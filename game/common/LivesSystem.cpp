#include "game/common/LivesSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "game/common/CoinsSystem.h"
#include "game/common/GameConfiguration.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"

namespace Lumora::Game::Common {
namespace {

using Engine::Clock;
using Engine::DateTime;

// The level scene's root object; its presence at exit means a level was left unfinished.
constexpr std::string_view kLevelSceneRoot = "GameScene";

std::int64_t WholeSecondsBetween(DateTime earlier, DateTime later) {
    return (later.ticks - earlier.ticks) / DateTime::kTicksPerSecond;
}

}  // namespace

std::string LivesSystem::CountdownText(Seconds timeLeft) {
    const auto total = std::max<std::int64_t>(0, timeLeft.count());
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60));
    return buffer;
}

void LivesSystem::Awake() {
    manager_ = gameObject().GetComponent<VediveVuravManager>();
    // The countdown ticks from frame time, so a host that runs quiet frames as one must not pass a tick.
    Engine::Engine::Get().AddWakeProvider([self = Engine::Ref<LivesSystem>(this)](double timeScale) {
        const LivesSystem* lives = self.get();
        if (!lives || !lives->runningCountdown || !lives->isActiveAndEnabled() || timeScale <= 0)
            return std::numeric_limits<double>::infinity();
        return std::max(0.0, 1 - lives->accTime) / timeScale;
    });
}

void LivesSystem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LivesSystem::Start() {
    if (instance == this) CheckLives();
}

const GameConfiguration& LivesSystem::Config() const {
    static const GameConfiguration unconfigured;
    return manager_ ? manager_->gameConfig : unconfigured;
}

int LivesSystem::Lives() {
    return LivesKeys::NumLives.Get();
}

void LivesSystem::CheckLives() {
    runningCountdown = false;
    const int lives = Lives();
    const int maxLives = Config().maxLives;
    const int timeToNextLife = Config().timeToNextLife;
    if (lives >= maxLives || !LivesKeys::NextLifeTime.Exists()) return;

    const auto deadline = LivesKeys::NextLifeTime.Get();
    if (!deadline) {
        Engine::Log::Warning("Unreadable \"next_life_time\"; the next life counts down from now");
        StartCountdown(Seconds(timeToNextLife));
        return;
    }
    const DateTime now = Clock::Now();
    if (*deadline > now) {
        StartCountdown(Seconds(WholeSecondsBetween(now, *deadline)));
        return;
    }

    // The deadline passed while the app was away: one life for it, one for each full period since.
    // The lives and the next deadline change together, or a crash between them would count the same
    // time again on the next start.
    const Engine::Store::Batch batch;
    const std::int64_t elapsed = WholeSecondsBetween(*deadline, now);
    const std::int64_t reached = timeToNextLife > 0 ? lives + elapsed / timeToNextLife + 1 : maxLives;
    const int restored = static_cast<int>(std::min<std::int64_t>(reached, maxLives));
    LivesKeys::NumLives.Set(restored);
    if (reached < maxLives) StartCountdown(Seconds(timeToNextLife - elapsed % timeToNextLife));
    onCountdownFinished.Notify(restored);
}

// A life and the deadline of the next one change together: a crash between them would leave lives
// below the maximum with no countdown, or with a stale deadline that gives lives back at once.
void LivesSystem::RemoveLife() {
    const Engine::Store::Batch batch;
    const int lives = std::max(0, Lives() - 1);
    LivesKeys::NumLives.Set(lives);
    if (lives < Config().maxLives && !runningCountdown) StartCountdown(Seconds(Config().timeToNextLife));
}

void LivesSystem::AddLife() {
    const Engine::Store::Batch batch;
    LivesKeys::NumLives.Add(1);
    if (Lives() >= Config().maxLives) {
        StopCountdown();
    } else if (!runningCountdown) {
        StartCountdown(Seconds(Config().timeToNextLife));
    }
}

void LivesSystem::RefillLives() {
    if (!manager_ || !manager_->gameConfigLoaded) {
        // Without a configuration the maximum is 0; a refill would only take lives away.
        Engine::Log::Warning("Lives refill ignored: no game configuration loaded");
        return;
    }
    // The lives are never refilled without their price being paid.
    const Engine::Store::Batch batch;
    LivesKeys::NumLives.Set(Config().maxLives);
    if (manager_->coinsSystem) manager_->coinsSystem->SpendCoins(Config().livesRefillCost);
    StopCountdown();
}

void LivesSystem::GiveFullLives() {
    if (!manager_ || !manager_->gameConfigLoaded) {
        Engine::Log::Warning("Lives gift ignored: no game configuration loaded");
        return;
    }
    const Engine::Store::Batch batch;
    LivesKeys::NumLives.Set(std::max(Lives(), Config().maxLives));
    StopCountdown();
}

void LivesSystem::StartCountdown(Seconds seconds) {
    SetTimeToNextLife(seconds);
    timeSpan = seconds;
    runningCountdown = true;
    onCountdownUpdated.Notify(timeSpan, Lives());
}

void LivesSystem::StopCountdown() {
    runningCountdown = false;
    onCountdownFinished.Notify(Lives());
}

void LivesSystem::SetTimeToNextLife(Seconds seconds) {
    LivesKeys::NextLifeTime.Set(Clock::Now().AddSeconds(static_cast<double>(seconds.count())));
}

LivesSystem::Subscription LivesSystem::Subscribe(UpdateListeners::Callback update,
                                                 FinishListeners::Callback finish) {
    const int lives = Lives();
    if (lives < Config().maxLives) {
        if (update) update(timeSpan, lives);
    } else if (finish) {
        finish(lives);
    }
    return {onCountdownUpdated.Add(std::move(update)), onCountdownFinished.Add(std::move(finish))};
}

void LivesSystem::Unsubscribe(Subscription subscription) {
    onCountdownUpdated.Remove(subscription.update);
    onCountdownFinished.Remove(subscription.finish);
}

void LivesSystem::Update() {
    if (!runningCountdown) return;
    accTime += Engine::Time::deltaTime();
    if (accTime < 1) return;
    // The overshoot is dropped on purpose: a tick never comes sooner than a second after the last.
    accTime = 0;
    timeSpan -= Seconds(1);
    SetTimeToNextLife(timeSpan);
    onCountdownUpdated.Notify(timeSpan, Lives());
    // A listener may have refilled the lives meanwhile; then no life is due.
    if (runningCountdown && timeSpan <= Seconds(0)) {
        StopCountdown();
        AddLife();
    }
}

void LivesSystem::OnApplicationQuit() {
    if (instance != this || !Engine::Find(kLevelSceneRoot)) return;
    if (!levelLeftUnfinished || levelLeftUnfinished()) RemoveLife();
}

void LivesSystem::OnApplicationPause(bool paused) {
    // Time in the background is counted from the stored deadline on return.
    if (!paused && instance == this) CheckLives();
}

}  // namespace Lumora::Game::Common
