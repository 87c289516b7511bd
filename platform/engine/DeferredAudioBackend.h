#pragma once

#include <vector>

#include "platform/engine/Audio.h"

namespace Lumora::Engine {

// Stands in for the output until it is open, so opening a sound device (tens of milliseconds, more
// when the system has none) need not hold back the first frame. Voices that last (looping or
// streamed: music, ambience) carry over to the output once it is attached; effects started in the
// wait are dropped, their moment gone. After that every call goes straight through.
class DeferredAudioBackend final : public AudioBackend {
public:
    // The output from now on; null when there is none, and the game stays silent.
    void Attach(AudioBackend* output);
    bool attached() const { return attached_; }

    void Play(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;

private:
    struct Waiting {
        VoiceId voice;
        AudioClipPtr clip;
        bool loop;
        float volume;
    };

    bool attached_ = false;
    AudioBackend* output_ = nullptr;
    std::vector<Waiting> waiting_;
};

}  // namespace Lumora::Engine
