/*
 * Renders the game's sound clips straight into sample buffers, with no audio device, and measures
 * the result. Render fetches a stretch of a clip at one fixed rate and Rms reduces it to a
 * loudness, which the tests compare with limits for silence. Other tests look for clipping, for
 * differences between block sizes, for a jump where a loop wraps and for repeatable output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/SoundLibrary.h"
#include "platform/engine/AudioClip.h"

namespace {

using Lumora::Engine::AudioClipPtr;
using Lumora::Engine::AudioClips;

// Low rate keeps rendering cheap in sanitised builds; the synthesis does not depend on it.
constexpr int kRate = 11025;

// The size of the buffer tells the clip how many samples to produce, starting at frame `first`.
// The buffer starts out as zeros.
std::vector<float> Render(const AudioClipPtr& clip, std::int64_t first, std::size_t count) {
    std::vector<float> out(count);
    clip->Render(kRate, first, out);
    return out;
}

// Root mean square: samples of 0.3 and -0.3 give 0.3, where a plain mean would give 0. An empty
// buffer gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SoundClips, EveryEffectNameHasAShortAudibleClip) {
    Lumora::Core::RegisterGameSounds();
    for (std::string_view name : Lumora::Core::kEffectNames) {
        SCOPED_TRACE(std::string(name));
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_FALSE(clip->streamed());
        EXPECT_GT(clip->length(), 0.05);
        EXPECT_LT(clip->length(), 5.0);
        // The frame count must be taken at the rate used for rendering, or the buffer would not
        // span the whole clip.
        const auto samples = Render(clip, 0, static_cast<std::size_t>(clip->FrameCount(kRate)));
        EXPECT_GT(Rms(samples), 0.02);
        const auto clipped =
            std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) >= 0.999f; });
        EXPECT_EQ(clipped, 0);
    }
}

TEST(SoundClips, MusicAndFluteAreStreamedLoopsOfAtLeastThirtySeconds) {
    std::vector<AudioClipPtr> loops = Lumora::Core::MenuMusicClips();
    const auto ingame = Lumora::Core::IngameMusicClips();
    ASSERT_EQ(loops.size(), 3u);
    ASSERT_EQ(ingame.size(), 3u);
    // Three menu tracks, three in-level tracks and the flute make seven clips held to the same
    // rules.
    loops.insert(loops.end(), ingame.begin(), ingame.end());
    loops.push_back(AudioClips::Get(Lumora::Core::kFluteMusic));
    for (const AudioClipPtr& clip : loops) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name());
        EXPECT_TRUE(clip->streamed());
        EXPECT_GE(clip->length(), 30.0);
        // A stretch from the middle is music, not silence.
        EXPECT_GT(Rms(Render(clip, kRate * 10, kRate)), 0.03);
    }
}

TEST(SoundClips, StreamedBlocksMatchOneLongRenderAndTheLoopHasNoSeam) {
    const AudioClipPtr track = Lumora::Core::IngameMusicClips()[1];
    ASSERT_TRUE(track);
    // Frame 77298, which is no multiple of 256, so the blocks below do not begin on round
    // positions in the track.
    const std::int64_t start = kRate * 7 + 123;
    const std::size_t count = kRate / 2;
    const auto whole = Render(track, start, count);
    std::vector<float> pieces;
    // 5512 samples make 21 blocks of 256 and a last one of 136, which the min cuts to size.
    for (std::size_t done = 0; done < count; done += 256) {
        const auto piece =
            Render(track, start + static_cast<std::int64_t>(done), std::min<std::size_t>(256, count - done));
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(pieces.size(), whole.size());
    float worst = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::fabs(whole[i] - pieces[i]));
    EXPECT_LT(worst, 1e-3f);

    // Across the wrap the step between samples is no bigger than steps inside the track.
    const std::int64_t frames = track->FrameCount(kRate);
    // The last and the first frame are neighbours when the track loops, so their difference is the
    // step heard at the wrap.
    const float last = Render(track, frames - 1, 1)[0];
    const float first = Render(track, 0, 1)[0];
    // One second from inside the track supplies the largest ordinary step as the yardstick.
    const auto body = Render(track, kRate * 3, kRate);
    float largestStep = 0;
    for (std::size_t i = 1; i < body.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(body[i] - body[i - 1]));
    EXPECT_LE(std::fabs(first - last), largestStep);
}

TEST(SoundClips, RenderingIsDeterministic) {
    Lumora::Core::RegisterGameSounds();
    const AudioClipPtr rain = AudioClips::Get("Rain");
    ASSERT_TRUE(rain);
    EXPECT_EQ(Render(rain, 1000, 2048), Render(rain, 1000, 2048));
    // Starting at the frame count means starting just past the end, where this clip has to yield
    // silence.
    EXPECT_EQ(Render(rain, rain->FrameCount(kRate), 16), std::vector<float>(16, 0.0f));
}

}  // namespace
