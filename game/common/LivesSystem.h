#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "game/common/ListenerList.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

class GameConfiguration;
class VediveVuravManager;

// Lives and their wall-clock countdown, on the game manager's object so it runs in every scene.
// The lives and the deadline of the next one live in the store; only the running countdown is here.
class LivesSystem : public Engine::Behaviour {
public:
    using Seconds = std::chrono::seconds;
    using UpdateListeners = ListenerList<Seconds, int>;  // (time left, lives)
    using FinishListeners = ListenerList<int>;           // (lives)
    struct Subscription {
        UpdateListeners::Id update = 0;
        FinishListeners::Id finish = 0;
    };

    // The lives system of the registered game manager.
    static inline LivesSystem* instance = nullptr;
    // Whether quitting now leaves a level unfinished, which costs a life. The level scene plugs it in;
    // without it, any level scene counts. A level already lost (its life taken) or won is not charged
    // again.
    static inline std::function<bool()> levelLeftUnfinished;

    // The shown form of the time left: minutes and seconds, two digits each; hours are dropped.
    static std::string CountdownText(Seconds timeLeft);
    static constexpr std::string_view FullText = "Full";

    // Re-derives the lives from the stored deadline, counting the time the app was away.
    void CheckLives();
    // Never below 0.
    void RemoveLife();
    // No cap here; reaching the maximum ends the countdown.
    void AddLife();
    // Up to the maximum, at the refill price whoever calls it.
    void RefillLives();
    // Up to the maximum at no price: a reward, not a purchase.
    void GiveFullLives();
    void StartCountdown(Seconds seconds);
    void StopCountdown();
    void SetTimeToNextLife(Seconds seconds);

    // Tells the new display at once: the time left while below the maximum, else "finished".
    Subscription Subscribe(UpdateListeners::Callback update, FinishListeners::Callback finish);
    void Unsubscribe(Subscription subscription);

    void Start() override;
    void Update() override;
    // Leaving the app during a level costs a life, like losing it.
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    Seconds timeSpan{0};
    bool runningCountdown = false;
    double accTime = 0;
    UpdateListeners onCountdownUpdated;
    FinishListeners onCountdownFinished;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const GameConfiguration& Config() const;
    static int Lives();

    VediveVuravManager* manager_ = nullptr;
};

}  // namespace Lumora::Game::Common
