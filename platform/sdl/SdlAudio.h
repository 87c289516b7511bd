#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Audio.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace Lumora::Platform {

struct MixerLibrary;

// The engine's voices through SDL2_mixer. Short clips become mixer chunks, rendered the first time
// they play and then kept; long (streamed) clips are rendered block by block inside the mixer's
// music hook while they play, so music never sits decoded in memory.
class SdlAudio final : public Engine::AudioBackend {
public:
    // Opens the default output device; null, with a log line, when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(Engine::VoiceId voice, const Engine::AudioClipPtr& clip, bool loop, float volume) override;
    void SetVolume(Engine::VoiceId voice, float volume) override;
    void Stop(Engine::VoiceId voice) override;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Bytes of rendered effect samples held.
    std::size_t cachedBytes() const;
    std::size_t streamingVoices();

private:
    struct CachedChunk {
        Engine::AudioClipPtr clip;  // keeps the key alive
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Stream {
        Engine::VoiceId voice = 0;
        Engine::AudioClipPtr clip;
        bool loop = false;
        std::int64_t position = 0;  // frames
        float volume = 1;
        float appliedVolume = 1;
    };

    SdlAudio(const MixerLibrary& mix, int sampleRate, int channels);
    static void StreamCallback(void* self, std::uint8_t* stream, int length);
    void MixStreams(std::int16_t* out, int frames);
    // Renders the next frames of a stream into `scratch_`; false once a one-shot has ended.
    bool RenderStream(Stream& stream, int frames);
    Mix_Chunk* ChunkFor(const Engine::AudioClipPtr& clip);
    int ChannelOf(Engine::VoiceId voice) const;

    const MixerLibrary* mix_;
    int sampleRate_;
    int channels_;
    std::unordered_map<const Engine::AudioClip*, CachedChunk> chunks_;
    std::unordered_map<Engine::VoiceId, int> voiceChannel_;
    std::vector<Engine::VoiceId> channelVoice_;

    // Shared with the mixer's thread.
    std::mutex streamMutex_;
    std::vector<Stream> streams_;
    std::vector<float> scratch_;
};

// Opens the default output device on a thread of its own, so start-up need not wait for it (tens of
// milliseconds, over a hundred where the system has no sound). Destroying it waits for the opening.
class SdlAudioOpening {
public:
    SdlAudioOpening();
    ~SdlAudioOpening();
    SdlAudioOpening(const SdlAudioOpening&) = delete;
    SdlAudioOpening& operator=(const SdlAudioOpening&) = delete;

    // True once the opening is over, whether or not a device was found.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The device, once done; null without one (the game then plays silently).
    std::unique_ptr<SdlAudio> Take();

private:
    static int Run(void* self);
    SDL_Thread* thread_ = nullptr;
    std::atomic<bool> done_{false};
    std::unique_ptr<SdlAudio> audio_;
};

// Opens the device and makes it the engine's audio backend. Keep the result alive while the engine
// plays sound; destroying it silences the engine again. Null (sound stays silent) without a device.
std::unique_ptr<SdlAudio> InstallSdlAudio();

}  // namespace Lumora::Platform
