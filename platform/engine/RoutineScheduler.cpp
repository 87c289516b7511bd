/*
 * Runs coroutines and delayed callbacks from a frame loop. Start takes over a coroutine's frame,
 * runs it to its first wait and keeps a record in tasks_; Tick then counts waits down and resumes
 * what is due, and TickEndOfFrame releases the end-of-frame waits. A stopped routine loses its
 * coroutine frame, but its record stays, marked finished, until Compact runs at the end of a tick,
 * so the index loops hold while routines start or stop others. New waits and calls are stamped
 * with frame_, so BeginFrame has to come before the code that issues them.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <limits>

namespace Lumora::Engine {
namespace {

// Sums of frame times drift by float noise; a wait counts as reached within this margin.
constexpr double kWaitEpsilon = 1e-6;

// One slot for the whole process, shared by all threads, since the static is not thread-local.
RoutineScheduler*& CurrentScheduler() {
    static RoutineScheduler* current = nullptr;
    return current;
}

}  // namespace

// Schedulers nest like a stack: the newest becomes current and remembers the one it displaced.
RoutineScheduler::RoutineScheduler() : previous_(CurrentScheduler()) {
    CurrentScheduler() = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Frames go first, so destructors of a routine's locals run while the scheduler's members
    // still exist.
    for (auto& task : tasks_) Destroy(*task);
    if (CurrentScheduler() == this) CurrentScheduler() = previous_;
}

RoutineScheduler* RoutineScheduler::Current() {
    return CurrentScheduler();
}

RoutineHandle RoutineScheduler::Start(Routine routine, HandleId owner) {
    // Release empties the Routine object, so from here the task record owns the frame and has to
    // destroy it.
    Routine::Handle root = routine.Release();
    // An empty routine yields id 0, which tests false; real ids count up from 1.
    if (!root) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = RoutineHandle{nextId_++};
    task->owner = owner;
    task->root = root;
    task->current = root;
    root.promise().task = task.get();
    RoutineTask& ref = *task;
    // Recorded before the first step, so Stop and IsRunning can already find the routine while
    // that step runs. The reference points at the heap object and survives growth of tasks_.
    tasks_.push_back(std::move(task));
    Resume(ref);
    return ref.id;
}

// Starts the clock of the request in task.wait, which has to be filled in before this call.
void RoutineScheduler::OnSuspend(RoutineTask& task) {
    task.suspendedFrame = frame_;
    task.remaining = task.wait.seconds;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // The old request is cleared before resume(), which may return with the next one already
    // stored.
    task.wait = {};
    task.running = true;
    task.current.resume();
    task.running = false;
    // A stop issued during the step could only set the flag, so the frame is freed here.
    if (task.finished) Destroy(task);
}

void RoutineScheduler::Destroy(RoutineTask& task) {
    task.finished = true;
    if (task.running) return;  // the routine stopped itself; its frame goes once it suspends
    if (task.root) {
        // The handle is cleared before destroy(), so a destructor in the frame that stops this
        // routine again cannot destroy it twice.
        Routine::Handle root = std::exchange(task.root, {});
        task.current = {};
        root.destroy();
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle && !task->finished) Destroy(*task);
    }
}

void RoutineScheduler::StopAllOwnedBy(HandleId owner) {
    for (auto& task : tasks_) {
        if (task->owner == owner && !task->finished) Destroy(*task);
    }
}

// A handle whose record Compact has removed counts as ended.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& task) { return task->id == handle && !task->finished; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !task->finished; }));
}

std::size_t RoutineScheduler::RunningCountOwnedBy(HandleId owner) const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [owner](const auto& task) {
        return !task->finished && task->owner == owner;
    }));
}

void RoutineScheduler::Invoke(HandleId owner, std::string name, std::function<void()> call, double delay,
                              double repeatRate) {
    // Stamped with the current frame, so even a delay of 0 waits for a later frame's Tick.
    DelayedCall entry{owner, std::move(name), std::move(call), delay, repeatRate, frame_, false};
    (ticking_ ? newCalls_ : calls_).push_back(std::move(entry));
}

void RoutineScheduler::CancelInvoke(HandleId owner, std::string_view name) {
    // Both lists are searched, as the call may have been added earlier in the same tick. Entries
    // are flagged, not erased, because Tick may be running one of them.
    for (auto* list : {&calls_, &newCalls_}) {
        for (auto& call : *list) {
            if (call.owner == owner && call.name == name) call.cancelled = true;
        }
    }
}

void RoutineScheduler::CancelAllInvokes(HandleId owner) {
    for (auto* list : {&calls_, &newCalls_}) {
        for (auto& call : *list) {
            if (call.owner == owner) call.cancelled = true;
        }
    }
}

bool RoutineScheduler::IsInvoking(HandleId owner, std::string_view name) const {
    for (const auto* list : {&calls_, &newCalls_}) {
        for (const auto& call : *list) {
            if (call.owner == owner && call.name == name && !call.cancelled) return true;
        }
    }
    return false;
}

void RoutineScheduler::Tick(std::uint64_t frame, double deltaTime, double unscaledDeltaTime) {
    frame_ = frame;
    ticking_ = true;
    // Routines started during the loop land past count; they have already run to their first wait.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished) continue;
        if (!Object::Resolve(task.owner)) {
            Destroy(task);
            continue;
        }
        // A Wait(0.5) issued in frame 10 first loses time in frame 11.
        if (task.suspendedFrame == frame) continue;
        bool wake = false;
        switch (task.wait.kind) {
            case WaitKind::Seconds:
                task.remaining -= deltaTime;
                wake = task.remaining <= kWaitEpsilon;
                break;
            case WaitKind::RealtimeSeconds:
                task.remaining -= unscaledDeltaTime;
                wake = task.remaining <= kWaitEpsilon;
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                wake = true;
                break;
            case WaitKind::Until:
                wake = !task.wait.predicate || task.wait.predicate();
                break;
            case WaitKind::Routine:
                wake = !IsRunning(task.wait.routine);
                break;
            case WaitKind::EndOfFrame:
                break;
        }
        // The predicate may have stopped this very routine, which leaves task.current null and not
        // resumable.
        if (wake && !task.finished) Resume(task);
    }
    ResumeWaitersOfEndedRoutines(count);

    for (std::size_t i = 0; i < calls_.size(); ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled) continue;
        if (!Object::Resolve(call.owner)) {
            call.cancelled = true;
            continue;
        }
        if (call.addedFrame == frame) continue;
        call.remaining -= deltaTime;
        if (call.remaining > kWaitEpsilon) continue;
        if (call.repeatRate > 0) {
            // Adding keeps the overshoot: 0.02 s left minus a 0.05 s frame is -0.03, and a rate of
            // 1 makes it 0.97, so the rhythm does not drift. A long frame still makes one call at
            // most.
            call.remaining += call.repeatRate;
        } else {
            call.cancelled = true;
        }
        // Calls made or cancelled from here go to newCalls_ or flags, so this entry stays put.
        call.call();
    }
    ticking_ = false;
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
    for (auto& call : newCalls_) calls_.push_back(std::move(call));
    newCalls_.clear();
    Compact();
}

// A routine that ended during this tick releases its waiters in the same frame, whichever was
// scheduled first.
void RoutineScheduler::ResumeWaitersOfEndedRoutines(std::size_t count) {
    // Passes repeat until one wakes nothing, so chains unwind: if A waits for B and B for C, the
    // end of C wakes B, and the end of B wakes A even when A comes first in tasks_. A routine that
    // waits again carries this frame's stamp and is skipped, so the loop ends.
    for (bool woke = true; woke;) {
        woke = false;
        for (std::size_t i = 0; i < count; ++i) {
            RoutineTask& task = *tasks_[i];
            if (task.finished || task.wait.kind != WaitKind::Routine) continue;
            if (task.suspendedFrame == frame_ || IsRunning(task.wait.routine)) continue;
            if (!Object::Resolve(task.owner)) continue;
            Resume(task);
            woke = true;
        }
    }
}

void RoutineScheduler::TickEndOfFrame() {
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        // The frame stamp is not checked, so a wait issued in this frame also ends in it. Each
        // index is visited once, so waiting for the end of frame again lasts until the next frame.
        if (task.finished || task.wait.kind != WaitKind::EndOfFrame) continue;
        if (!Object::Resolve(task.owner)) {
            Destroy(task);
            continue;
        }
        Resume(task);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const auto& task) {
        if (!task->finished || task->running) return false;
        if (task->root) task->root.destroy();
        return true;
    });
}

double RoutineScheduler::TimeUntilNextWake(double timeScale) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const auto unscaled = [timeScale](double gameSeconds) {
        // 2 game seconds at a time scale of 0.5 are 4 real ones; at 0 game time stands still.
        return timeScale > 0 ? gameSeconds / timeScale : kNever;
    };
    double soonest = kNever;
    for (const auto& task : tasks_) {
        if (task->finished) continue;
        if (task->wait.kind == WaitKind::Seconds) {
            soonest = std::min(soonest, unscaled(task->remaining));
        } else if (task->wait.kind == WaitKind::RealtimeSeconds) {
            soonest = std::min(soonest, task->remaining);
        } else {
            return 0;
        }
    }
    for (const auto& call : calls_) {
        if (!call.cancelled) soonest = std::min(soonest, unscaled(call.remaining));
    }
    if (!newCalls_.empty()) return 0;
    return soonest;
}

}  // namespace Lumora::Engine
