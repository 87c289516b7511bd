#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct Particle {
    Vec2 position;  // world units, or canvas units under a canvas; relative to the emitter unless worldSpace
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
    float spin = 0;
};

// Emits short-lived sprites: by rate and by timed bursts over `duration` seconds (repeating when
// looping). Each particle flies from the emitter within the cone around `direction`, falls with
// `gravity`, and blends from startColor to endColor and from its start size to
// startSize x endSizeMultiplier over its life. Simulated by the engine, drawn by backends.
//
// Particles take their randomness from their own generator, so effects never shift the game's
// random sequence.
class ParticleSystem : public Behaviour {
public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    // Particles stay where they were emitted when the emitter moves. Under a canvas particles
    // always live in the emitter's space (canvas units from its pivot).
    bool worldSpace = true;
    int maxParticles = 200;

    float startLifetimeMin = 0.5f, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 3;
    float startSizeMin = 0.2f, startSizeMax = 0.4f;
    float startSpinMin = 0, startSpinMax = 0;  // degrees per second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float endSizeMultiplier = 1;
    float gravity = 0;       // units per second squared, downwards
    float emissionRate = 0;  // particles per second
    std::vector<ParticleBurst> bursts;
    float direction = 90;   // degrees, 90 is up
    float spread = 360;     // full cone angle in degrees
    float shapeRadius = 0;  // particles start within this distance of the emitter

    std::string sprite;  // empty: a soft round dot
    int sortingOrder = 0;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear` is set.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where world particles are drawn from: the emitter's position when not in world space.
    Vec2 origin() const;
    bool simulatesInWorld() const;

    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Simulate(float seconds);
    void Seed(std::uint32_t seed) { random_.seed(seed); }

protected:
    void Start() override;
    void Update() override;

private:
    float Uniform(float min, float max);
    void EmitOne();

    std::vector<Particle> particles_;
    std::minstd_rand random_;
    bool playing_ = false;
    bool started_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    std::size_t nextBurst_ = 0;
};

}  // namespace Lumora::Engine
