/*
 * Plays voices along two paths. Short clips are rendered once into chunks that run on mixer
 * channels, while streamed clips wait in `streams_` and are rendered and mixed by the music hook
 * on the mixer's thread. `streamMutex_` guards the streams; the chunk cache and the two channel
 * maps have no lock, so Play, SetVolume and Stop belong on one thread. Opening can also run on a
 * separate SDL thread, which hands the finished object over through an atomic flag.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/sdl/MixerLibrary.h"

namespace Lumora::Platform {
namespace {

constexpr int kPreferredRate = 44100;
constexpr int kDeviceBufferFrames = 1024;
constexpr int kMixerChannels = 24;
// Frames rendered at a time, and the size of `scratch_`: a block must not be longer than this.
constexpr int kStreamBlock = 1024;

// Rounds to nearest without a library call; this runs for every sample on the mixer's thread.
std::int16_t Round16(float value) {
    // Clamping comes first because converting an out-of-range float to an integer is undefined.
    // The cast cuts towards zero, so half is added away from zero: -2.6 becomes -3.1, then -3.
    const float clamped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(clamped + (clamped >= 0 ? 0.5f : -0.5f));
}

std::int16_t ToSample(float value) {
    return Round16(value * 32767.0f);
}

std::int16_t AddSaturated(std::int16_t a, float b) {
    // A sum that is too loud flattens instead of wrapping round: 30000 plus 0.5 gives 46383.5,
    // which is stored as 32767.
    return Round16(static_cast<float>(a) + b * 32767.0f);
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    const MixerLibrary* mix = LoadMixerLibrary();
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Warning(std::string("Audio disabled: ") + SDL_GetError());
        return nullptr;
    }
    // The sample format stays 16-bit so chunks and the stream hook can be written directly.
    if (mix->OpenAudioDevice(kPreferredRate, AUDIO_S16SYS, 2, kDeviceBufferFrames, nullptr,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Engine::Log::Warning(std::string("Audio disabled: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may have been opened at another rate or channel count, as the flags allow, so
    // rendering uses what it reports.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    mix->QuerySpec(&rate, &format, &channels);
    mix->AllocateChannels(kMixerChannels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio(*mix, rate, channels));
    // Hooked last: the callback can run at once on the mixer's thread and needs a finished object.
    // The address stays the same when the unique_ptr is moved to the caller.
    mix->HookMusic(&SdlAudio::StreamCallback, audio.get());
    return audio;
}

SdlAudio::SdlAudio(const MixerLibrary& mix, int sampleRate, int channels)
    : mix_(&mix),
      sampleRate_(sampleRate),
      channels_(channels),
      channelVoice_(kMixerChannels, 0),
      scratch_(kStreamBlock) {}

// The order matters: the engine lets go first, then the hook ends before the streams it reads are
// destroyed, channels halt before their chunks are freed, and the device closes before SDL's audio
// does.
SdlAudio::~SdlAudio() {
    if (Engine::Audio::backend() == this) Engine::Audio::SetBackend(nullptr);
    mix_->HookMusic(nullptr, nullptr);  // returns once the hook can no longer run
    mix_->HaltChannel(-1);
    for (auto& [key, cached] : chunks_) mix_->FreeChunk(cached.chunk);
    chunks_.clear();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Renders the whole clip in mono at the device's rate and repeats each sample per channel: in
// stereo, frame 3 fills pcm[6] and pcm[7]. An empty clip or a failed load caches nothing and gives
// null.
Mix_Chunk* SdlAudio::ChunkFor(const Engine::AudioClipPtr& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    const std::int64_t frames = clip->FrameCount(sampleRate_);
    if (frames <= 0) return nullptr;
    std::vector<float> mono(static_cast<std::size_t>(frames));
    clip->Render(sampleRate_, 0, mono);
    CachedChunk cached;
    cached.clip = clip;
    cached.pcm.resize(mono.size() * static_cast<std::size_t>(channels_));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const std::int16_t sample = ToSample(mono[i]);
        for (int c = 0; c < channels_; ++c)
            cached.pcm[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = sample;
    }
    // The chunk points into `pcm` rather than copying it. Moving the vector into the map keeps its
    // buffer, so that pointer stays good; resizing `pcm` later would break it.
    cached.chunk = mix_->QuickLoad_RAW(reinterpret_cast<Uint8*>(cached.pcm.data()),
                                       static_cast<Uint32>(cached.pcm.size() * sizeof(std::int16_t)));
    if (!cached.chunk) return nullptr;
    Mix_Chunk* chunk = cached.chunk;
    chunks_.emplace(clip.get(), std::move(cached));
    return chunk;
}

// A voice has a channel only while both maps agree. One that has finished by itself stays recorded
// until its channel is used again.
int SdlAudio::ChannelOf(Engine::VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    return channelVoice_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

void SdlAudio::Play(Engine::VoiceId voice, const Engine::AudioClipPtr& clip, bool loop, float volume) {
    if (!clip) return;
    if (clip->streamed()) {
        std::lock_guard lock(streamMutex_);
        // Both volumes start equal, so the first block has no ramp.
        streams_.push_back({voice, clip, loop, 0, volume, volume});
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The first -1 takes a free channel, the loop count -1 repeats without end and 0 plays once,
    // and the last -1 sets no time limit.
    const int channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kMixerChannels) return;  // every channel busy: the effect is dropped
    mix_->Volume(channel, MixerVolume(volume));
    // The channel's former voice is forgotten, or a late Stop for it could halt the new sound.
    voiceChannel_.erase(channelVoice_[static_cast<std::size_t>(channel)]);
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    voiceChannel_[voice] = channel;
}

void SdlAudio::SetVolume(Engine::VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        mix_->Volume(channel, MixerVolume(volume));
        return;
    }
    std::lock_guard lock(streamMutex_);
    for (Stream& s : streams_) {
        // Sets the target alone; MixStreams moves the heard volume towards it during its next
        // block.
        if (s.voice == voice) s.volume = volume;
    }
}

void SdlAudio::Stop(Engine::VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        mix_->HaltChannel(channel);
        // Zero marks a channel without a voice.
        channelVoice_[static_cast<std::size_t>(channel)] = 0;
        voiceChannel_.erase(voice);
        return;
    }
    std::lock_guard lock(streamMutex_);
    std::erase_if(streams_, [voice](const Stream& s) { return s.voice == voice; });
}

std::size_t SdlAudio::cachedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, cached] : chunks_) bytes += cached.pcm.size() * sizeof(std::int16_t);
    return bytes;
}

std::size_t SdlAudio::streamingVoices() {
    std::lock_guard lock(streamMutex_);
    return streams_.size();
}

void SdlAudio::StreamCallback(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // `length` is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const int frames = length / static_cast<int>(sizeof(std::int16_t)) / audio->channels_;
    audio->MixStreams(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudio::MixStreams(std::int16_t* out, int frames) {
    std::lock_guard lock(streamMutex_);
    for (int done = 0; done < frames;) {
        const int block = std::min(kStreamBlock, frames - done);
        std::int16_t* blockOut = out + static_cast<std::ptrdiff_t>(done) * channels_;
        // Mixing happens inside the predicate, so a stream that reports its end still has its last
        // samples mixed before it is removed.
        std::erase_if(streams_, [&](Stream& s) {
            const bool more = RenderStream(s, block);
            // Ramp the volume across the block so per-frame fades make no steps.
            const float from = s.appliedVolume;
            // From 1 to 0.5 over 1024 frames, the last frame (i = 1023) lands exactly on 0.5,
            // where the next block starts.
            const float step = (s.volume - from) / static_cast<float>(block);
            for (int i = 0; i < block; ++i) {
                const float value =
                    scratch_[static_cast<std::size_t>(i)] * (from + step * static_cast<float>(i + 1));
                for (int c = 0; c < channels_; ++c) {
                    std::int16_t& sample = blockOut[i * channels_ + c];
                    sample = AddSaturated(sample, value);
                }
            }
            s.appliedVolume = s.volume;
            return !more;
        });
        done += block;
    }
}

bool SdlAudio::RenderStream(Stream& s, int frames) {
    const std::int64_t total = s.clip->FrameCount(sampleRate_);
    std::span<float> out(scratch_.data(), static_cast<std::size_t>(frames));
    std::fill(out.begin(), out.end(), 0.0f);
    if (total <= 0) return false;
    std::size_t filled = 0;
    while (filled < out.size()) {
        if (s.position >= total) {
            // A one-shot that ends inside a block reports true, with silence after its end, and
            // false on the next call: 1500 frames give 1024, then 476, then false.
            if (!s.loop) return filled > 0;
            // A loop wraps within the same block, so its seam has no gap.
            s.position = 0;
        }
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(total - s.position, static_cast<std::int64_t>(out.size() - filled)));
        s.clip->Render(sampleRate_, s.position, out.subspan(filled, count));
        s.position += static_cast<std::int64_t>(count);
        filled += count;
    }
    return s.loop || s.position < total;
}

// An SDL thread rather than a standard one, so SDL frees what it keeps per thread when it ends.
SdlAudioOpening::SdlAudioOpening() {
    // Started in the body, once `done_` and `audio_` are initialised, because Run writes both.
    thread_ = SDL_CreateThread(&SdlAudioOpening::Run, "audio-open", this);
    if (!thread_) Run(this);  // no thread to be had: open here
}

SdlAudioOpening::~SdlAudioOpening() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
}

int SdlAudioOpening::Run(void* self) {
    auto* opening = static_cast<SdlAudioOpening*>(self);
    opening->audio_ = SdlAudio::Open();
    // Pairs with the acquire in done(): whoever sees true also sees the finished `audio_`.
    opening->done_.store(true, std::memory_order_release);
    return 0;
}

std::unique_ptr<SdlAudio> SdlAudioOpening::Take() {
    // Returns null rather than waiting while the opening still runs.
    if (!done()) return nullptr;
    if (thread_) {
        SDL_WaitThread(thread_, nullptr);
        // Cleared so that the destructor does not wait for the same thread twice.
        thread_ = nullptr;
    }
    return std::move(audio_);
}

std::unique_ptr<SdlAudio> InstallSdlAudio() {
    auto audio = SdlAudio::Open();
    if (audio) Engine::Audio::SetBackend(audio.get());
    return audio;
}

}  // namespace Lumora::Platform
