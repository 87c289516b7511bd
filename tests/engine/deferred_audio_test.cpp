/*
 * Sound calls made before an output exists are held back and passed on when one is attached. What
 * carries over is the voices still meant to be heard, not the list of calls: looping or streamed
 * ones are started on the output, short effects are dropped. After Attach() each call goes
 * straight through, and attaching null settles for silence and forgets what was waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DeferredAudioBackend.h"

namespace {

using namespace Lumora::Engine;

class RecordingBackend final : public AudioBackend {
public:
    void Play(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) override {
        // The volume is written as a whole percentage with its fraction cut off; 0.25 becomes 25.
        calls.push_back("play " + std::to_string(voice) + " " + clip->name() + (loop ? " loop " : " once ") +
                        std::to_string(static_cast<int>(volume * 100)));
    }
    void SetVolume(VoiceId voice, float volume) override {
        calls.push_back("volume " + std::to_string(voice) + " " +
                        std::to_string(static_cast<int>(volume * 100)));
    }
    void Stop(VoiceId voice) override { calls.push_back("stop " + std::to_string(voice)); }
    std::vector<std::string> calls;
};

// The callback writes no samples, since the tests look at the calls and never at the sound.
AudioClipPtr Clip(const char* name, AudioClip::Storage storage = AudioClip::Storage::Buffered) {
    return std::make_shared<AudioClip>(
        name, 1.0, [](int, std::int64_t, std::span<float>) {}, storage);
}

TEST(DeferredAudio, LastingVoicesCarryOverToTheOutputAndEffectsOfTheWaitAreDropped) {
    DeferredAudioBackend deferred;
    deferred.Play(1, Clip("music", AudioClip::Storage::Streamed), true, 0.5f);
    deferred.Play(2, Clip("tap"), false, 1);
    deferred.Play(3, Clip("hum"), true, 1);
    deferred.Play(4, Clip("intro", AudioClip::Storage::Streamed), false, 1);
    deferred.SetVolume(1, 0.25f);
    deferred.Stop(3);

    RecordingBackend output;
    // Voice 1 starts directly at 25, its latest volume, with no separate volume call. Voice 2 is a
    // buffered one-shot and is dropped, voice 3 was stopped, and voice 4 is kept because it is
    // streamed, though it does not loop.
    deferred.Attach(&output);
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play 1 music loop 25", "play 4 intro once 100"}));

    // Clears the replayed calls, so that what follows shows the direct path, where even a short
    // effect gets through.
    output.calls.clear();
    deferred.Play(5, Clip("tap"), false, 1);
    deferred.SetVolume(1, 1);
    deferred.Stop(1);
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play 5 tap once 100", "volume 1 100", "stop 1"}));
}

TEST(DeferredAudio, WithoutAnOutputTheGameStaysSilent) {
    DeferredAudioBackend deferred;
    deferred.Play(1, Clip("music"), true, 1);
    // Null counts as a decision, so attached() becomes true and the looping voice 1 is given up:
    // the later output never hears of it.
    deferred.Attach(nullptr);
    EXPECT_TRUE(deferred.attached());
    deferred.Play(2, Clip("tap"), false, 1);  // nothing to reach, nothing kept
    deferred.SetVolume(2, 0.5f);
    deferred.Stop(2);
    RecordingBackend late;
    deferred.Attach(&late);  // a device found later starts clean
    EXPECT_TRUE(late.calls.empty());
}

}  // namespace
