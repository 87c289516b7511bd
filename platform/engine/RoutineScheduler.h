#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Lumora::Engine {

struct RoutineTask {
    RoutineHandle id;
    HandleId owner;
    Routine::Handle root;
    Routine::Handle current;
    WaitRequest wait;
    double remaining = 0;
    std::uint64_t suspendedFrame = 0;
    bool running = false;
    bool finished = false;
    bool failed = false;
};

// Runs the started routines and delayed calls of one engine.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, HandleId owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(HandleId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;
    // Routines of one owner still under way.
    std::size_t RunningCountOwnedBy(HandleId owner) const;

    void Invoke(HandleId owner, std::string name, std::function<void()> call, double delay,
                double repeatRate);
    void CancelInvoke(HandleId owner, std::string_view name);
    void CancelAllInvokes(HandleId owner);
    bool IsInvoking(HandleId owner, std::string_view name) const;

    // At the start of each frame, so waits issued during it count time from the next one.
    void BeginFrame(std::uint64_t frame) { frame_ = frame; }
    // The routine phase of a frame, after every Update.
    void Tick(std::uint64_t frame, double deltaTime, double unscaledDeltaTime);
    // After every LateUpdate of the frame.
    void TickEndOfFrame();

    // Unscaled seconds until something scheduled needs a frame at the given time scale; 0 when
    // something waits on frames or conditions, infinity when nothing is scheduled.
    double TimeUntilNextWake(double timeScale) const;

    // The scheduler that waits register with: the live engine's.
    static RoutineScheduler* Current();
    void OnSuspend(RoutineTask& task);

private:
    struct DelayedCall {
        HandleId owner;
        std::string name;
        std::function<void()> call;
        double remaining = 0;
        double repeatRate = 0;
        std::uint64_t addedFrame = 0;
        bool cancelled = false;
    };

    void Resume(RoutineTask& task);
    void ResumeWaitersOfEndedRoutines(std::size_t count);
    void Destroy(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> newCalls_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    bool ticking_ = false;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace Lumora::Engine
