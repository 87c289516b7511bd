/*
 * Keeps lasting voices in a list until Attach names the output, replays them there in order, and
 * from then on forwards calls, or ignores them when the output is null.
 */
#include "platform/engine/DeferredAudioBackend.h"

#include <algorithm>

namespace Lumora::Engine {

void DeferredAudioBackend::Attach(AudioBackend* output) {
    attached_ = true;
    output_ = output;
    if (output_) {
        for (const Waiting& w : waiting_) output_->Play(w.voice, w.clip, w.loop, w.volume);
    }
    // Emptied even for a null output: once attached_ is set, nothing fills the list again.
    waiting_.clear();
}

void DeferredAudioBackend::Play(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) {
    if (attached_) {
        if (output_) output_->Play(voice, clip, loop, volume);
        return;
    }
    if (clip && (loop || clip->streamed())) waiting_.push_back({voice, clip, loop, volume});
}

void DeferredAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (attached_) {
        if (output_) output_->SetVolume(voice, volume);
        return;
    }
    for (Waiting& w : waiting_) {
        // A volume of 1 queued and then set to 0.3 reaches the output as one Play at 0.3.
        if (w.voice == voice) w.volume = volume;
    }
}

void DeferredAudioBackend::Stop(VoiceId voice) {
    if (attached_) {
        if (output_) output_->Stop(voice);
        return;
    }
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
}

}  // namespace Lumora::Engine
