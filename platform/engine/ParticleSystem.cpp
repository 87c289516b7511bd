/*
 * Moves and spawns particles on the CPU, with Update feeding Simulate scaled or unscaled frame
 * time. Simulate ages and moves the live particles first, then spends the same step on due bursts,
 * rate emission and the end of the cycle. Everything spawned passes through EmitOne, which drops
 * particles beyond maxParticles.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Engine {
namespace {

// The counter starts from a constant, so seeds depend only on the order in which systems start.
// Setting the low bit keeps a seed from being zero.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 12345;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}

}  // namespace

void ParticleSystem::Start() {
    if (!started_) {
        started_ = true;
        random_.seed(NextSeed());
        if (playOnAwake && !playing_) Play();
    }
}

void ParticleSystem::Play() {
    // Without this, a Play and Stop made before Start would be undone by playOnAwake.
    started_ = true;
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Simulate stops at the first burst that is not due yet, so the list must be in time order.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Uniform(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(random_);
}

bool ParticleSystem::simulatesInWorld() const {
    return worldSpace && !RootCanvasOf(gameObject());
}

Vec2 ParticleSystem::origin() const {
    return simulatesInWorld() ? Vec2{} : transform().position().xy();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    const float angle = (direction + Uniform(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
    const float speed = Uniform(startSpeedMin, startSpeedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    if (shapeRadius > 0) {
        const float a = Uniform(0, 2 * kPi);
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float r = shapeRadius * std::sqrt(Uniform(0, 1));
        p.position = {std::cos(a) * r, std::sin(a) * r};
    }
    if (simulatesInWorld()) p.position = p.position + transform().position().xy();
    // The floor keeps the lifetime above zero, because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(0.01f, Uniform(startLifetimeMin, startLifetimeMax));
    p.size = Uniform(startSizeMin, startSizeMax);
    p.spin = Uniform(startSpinMin, startSpinMax);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, which frees room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    playTime_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (emissionRate > 0) {
        // The fraction carries over: 10 per second with steps of 0.25 s gives 2.5, emits 2 and
        // keeps 0.5, so the next step emits 3.
        emitDebt_ += emissionRate * dt;
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (playTime_ >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot: with a duration of 1, a time of 1.1 becomes 0.1, and bursts up
            // to 0.1 fire in this same step.
            playTime_ = std::fmod(playTime_, duration);
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
                Emit(bursts[nextBurst_].count);
                ++nextBurst_;
            }
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Lerp(1.0f, endSizeMultiplier, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace Lumora::Engine
