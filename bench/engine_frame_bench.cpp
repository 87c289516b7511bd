/*
 * Times one engine frame over a populated world and reports how many heap allocations a frame
 * makes on average. The replaced global new operators all go through two helpers that raise one
 * shared counter, and the delete operators give the memory back with free. The benchmark builds
 * its world, runs frames to warm up, then reads the counter just before and just after the timed
 * loop, so set-up allocations stay out of the figure.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

// Counts every heap allocation of the benchmark program, so a frame can show that it allocates nothing.
// Forwarding to malloc keeps the other benchmarks' behaviour unchanged.
namespace {
// Atomic because operator new can run on any thread. Its constant initial value is in place before
// dynamic initialisation, so allocations made before main count correctly too.
std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which OrThrow would take for exhausted memory, so a zero size
    // asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 70 bytes at
    // alignment 32 become 96.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
// Only the throwing operators pass through here; the nothrow ones hand a null pointer to their
// caller.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return OrThrow(AllocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return OrThrow(AllocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
// free accepts memory from both malloc and aligned_alloc, so every delete form has this same body
// and ignores size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using namespace Lumora::Engine;

constexpr int kObjects = 2000;
constexpr int kBehaviours = 1000;
constexpr int kTweens = 500;
constexpr int kRoutines = 500;
constexpr double kFrame = 1.0 / 60;

// Per-frame work of a typical small behaviour: reads time, nudges its object.
class Spinner : public Behaviour {
public:
    float speed = 1;
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() + speed * Time::deltaTime());
    }
};

Routine Sleeper(double seconds) {
    // The loop never ends, so a routine stays alive for the whole run. `seconds` is taken by value
    // and therefore lives in the coroutine's own frame after the call returns.
    for (;;) co_await Wait(seconds);
}

// 2,000 objects in 100 trees of 20; behaviours, tweens and routines spread over them.
void BuildWorld() {
    GameObject* root = nullptr;
    // The index ranges decide the load: 0 to 499 get a Spinner and a routine, 500 to 999 a Spinner
    // alone, 1000 to 1499 nothing, 1500 to 1999 a tween.
    for (int i = 0; i < kObjects; ++i) {
        GameObject& object = CreateGameObject("Object" + std::to_string(i), i % 20 == 0 ? nullptr : root);
        if (i % 20 == 0) root = &object;
        if (i < kBehaviours) object.AddComponent<Spinner>().speed = static_cast<float>(i % 7);
        if (i < kRoutines) {
            // The first routines wake every second; the rest sleep through the run.
            const double seconds = i < 50 ? 1.0 : 1e9;
            // Relies on kRoutines not exceeding kBehaviours: each object here was given its
            // Spinner just above.
            object.GetComponent<Spinner>()->StartRoutine(Sleeper(seconds));
        }
        if (i >= kObjects - kTweens) {
            Tweens::MoveLocalTo(object, {static_cast<float>(i % 13), 2, 0},
                                0.5f + 0.01f * static_cast<float>(i % 50))
                .SetEase(Ease::InOutSine)
                .SetLoop(LoopType::PingPong);
        }
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    BuildWorld();
    // 120 frames make two simulated seconds, enough for the one-second sleepers to come due before
    // counting starts.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // past start-up: every behaviour started

    const std::uint64_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) engine.Frame(kFrame);
    const std::uint64_t after = allocations.load(std::memory_order_relaxed);

    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    state.counters["routines"] = static_cast<double>(engine.routines().RunningCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
