/*
 * Runs nested routines as one task and turns wait calls into requests for the scheduler. Awaiting
 * a routine passes the task down to the child and makes it current; when the child ends, control
 * returns to the awaiting routine. An exception is logged and fails the whole task.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"

namespace Lumora::Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    RoutineTask* task = promise.task;
    // A failed task skips its continuation, so the routines awaiting this one do not resume and
    // the task is marked finished.
    if (task && promise.continuation && !task->failed) {
        task->current = Routine::Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    if (task) task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the handler gets at the exception's type. This runs before the final
        // suspend, so FinalAwaiter already sees the failed flag.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    if (task) task->failed = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the other handle leaves one owner, so the coroutine frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineTask* task = awaiting.promise().task;
    handle_.promise().task = task;
    handle_.promise().continuation = awaiting;
    if (task) task->current = handle_;
    // Returning the handle starts the child at once without growing the call stack.
    return handle_;
}

bool WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    // Returning false resumes the routine immediately, so the wait is skipped without a task or
    // scheduler, or when the awaited routine is no longer running.
    if (!task || !scheduler) return false;
    if (request.kind == WaitKind::Routine && !scheduler->IsRunning(request.routine)) return false;
    task->wait = std::move(request);
    scheduler->OnSuspend(*task);
    return true;
}

WaitAwaiter Wait(double seconds) {
    return {WaitRequest{WaitKind::Seconds, seconds, {}, {}}};
}
WaitAwaiter WaitRealtime(double seconds) {
    return {WaitRequest{WaitKind::RealtimeSeconds, seconds, {}, {}}};
}
WaitAwaiter NextFrame() {
    return {WaitRequest{WaitKind::NextFrame, 0, {}, {}}};
}
WaitAwaiter EndOfFrame() {
    return {WaitRequest{WaitKind::EndOfFrame, 0, {}, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitRequest{WaitKind::Until, 0, std::move(predicate), {}}};
}
WaitAwaiter WaitFor(RoutineHandle routine) {
    return {WaitRequest{WaitKind::Routine, 0, {}, routine}};
}

}  // namespace Lumora::Engine
