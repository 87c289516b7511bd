#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Lumora::Engine {

class RoutineScheduler;
struct RoutineTask;

// A handle to a started routine; stays valid (and inert) after the routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A cooperative timed routine: a C++20 coroutine that runs between frames and suspends at its waits.
// Start one with Behaviour::StartRoutine, or await it from another routine to run it inline.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };

        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one, which resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a suspended routine is waiting for.
enum class WaitKind { None, Seconds, RealtimeSeconds, NextFrame, EndOfFrame, Until, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
    RoutineHandle routine;
};

// Awaitable waits. Each suspends the calling routine until the engine's scheduler releases it.
struct WaitAwaiter {
    WaitRequest request;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Game-time seconds: resumes on the first frame whose accumulated (scaled) time reaches the duration.
WaitAwaiter Wait(double seconds);
// Unscaled seconds, unaffected by the time scale.
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
// Resumes later in the same frame, after every LateUpdate.
WaitAwaiter EndOfFrame();
// Checked once a frame, from the next frame on.
WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Resumes once the other started routine has ended (at once if it already has).
WaitAwaiter WaitFor(RoutineHandle routine);

}  // namespace Lumora::Engine
