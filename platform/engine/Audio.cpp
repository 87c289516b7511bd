/*
 * Hands out voice ids, keeps the table of live voices and logs plays and stops, whether or not a
 * backend is installed. A voice leaves the table through Stop, which is logged and passed to the
 * backend, or through Release, which is neither.
 */
#include "platform/engine/Audio.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace Lumora::Engine {

int AudioLog::Count(AudioEvent::Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && e.clip == clip;
    }));
}

int AudioLog::CountPlays(std::string_view clip) const {
    return Count(AudioEvent::Kind::Play, clip);
}

int AudioLog::CountStops(std::string_view clip) const {
    return Count(AudioEvent::Kind::Stop, clip);
}

// Searches from the newest event back. The pointer refers into the log, so it is valid only until
// that event is dropped or the log is cleared.
const AudioEvent* AudioLog::LastPlay(std::string_view clip) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->kind == AudioEvent::Kind::Play && it->clip == clip) return &*it;
    }
    return nullptr;
}

void AudioLog::Add(AudioEvent event) {
    // At capacity the oldest event goes first, so counts cover only what the log still holds.
    if (events_.size() >= kCapacity) events_.pop_front();
    events_.push_back(std::move(event));
}

void Audio::SetBackend(AudioBackend* backend) {
    // Voices of the old backend are its own business; the new one starts with none.
    backend_ = backend;
    voices_.clear();
}

VoiceId Audio::Play(const AudioClipPtr& clip, bool loop, float volume) {
    // Ids start at 1, which leaves 0 free to mean that no voice was started.
    if (!clip) return 0;
    const VoiceId voice = nextVoice_++;
    voices_[voice] = clip->name();
    log_.Add({AudioEvent::Kind::Play, clip->name(), Time::time(), volume, loop, voice});
    if (backend_) backend_->Play(voice, clip, loop, volume);
    return voice;
}

void Audio::SetVolume(VoiceId voice, float volume) {
    if (backend_ && voices_.contains(voice)) backend_->SetVolume(voice, volume);
}

void Audio::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Logged before the erase, since the clip's name is read from the entry.
    log_.Add({AudioEvent::Kind::Stop, it->second, Time::time(), 0, false, voice});
    voices_.erase(it);
    if (backend_) backend_->Stop(voice);
}

void Audio::Release(VoiceId voice) {
    voices_.erase(voice);
}

}  // namespace Lumora::Engine
