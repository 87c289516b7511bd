/*
 * Measures how long the game's sounds take to render at 44100 frames a second. The music
 * benchmarks pass one clip each to a shared loop that renders it block by block, while the effects
 * benchmark renders each clip whole, from frame 0.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/SoundLibrary.h"
#include "platform/engine/AudioClip.h"

namespace {

using namespace Lumora;

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

// One second of a streamed track in the mixer's block size: the audio thread's steady cost.
void RenderMusic(benchmark::State& state, Engine::AudioClipPtr track) {
    std::vector<float> block(kBlock);
    std::int64_t position = kRate * 5;
    for (auto _ : state) {
        // Whole blocks only, so a pass runs slightly over a second: 44 blocks of 1024 make 45056
        // frames.
        for (int done = 0; done < kRate; done += kBlock) {
            track->Render(kRate, position, block);
            // Wraps at the track's end, since the position carries over from one iteration to the
            // next.
            position = (position + kBlock) % track->FrameCount(kRate);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel("per second of audio");
}

void BM_RenderMenuMusicSecond(benchmark::State& state) {
    RenderMusic(state, Core::MenuMusicClips()[0]);
}
void BM_RenderIngameMusicSecond(benchmark::State& state) {
    RenderMusic(state, Core::IngameMusicClips()[0]);
}
void BM_RenderFluteSecond(benchmark::State& state) {
    // Registered first, as the flute track is looked up by name; this stays outside the timed
    // loop.
    Core::RegisterGameSounds();
    RenderMusic(state, Engine::AudioClips::Get(Core::kFluteMusic));
}

// The first play of an effect renders it whole.
void BM_RenderEveryEffect(benchmark::State& state) {
    const auto effects = Core::EffectClips();
    std::vector<float> samples;
    for (auto _ : state) {
        for (const auto& clip : effects) {
            samples.resize(static_cast<std::size_t>(clip->FrameCount(kRate)));
            clip->Render(kRate, 0, samples);
        }
        benchmark::DoNotOptimize(samples.data());
    }
}

}  // namespace

BENCHMARK(BM_RenderMenuMusicSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderIngameMusicSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFluteSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderEveryEffect)->Unit(benchmark::kMillisecond);
