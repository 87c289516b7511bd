#pragma once

#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Engine {

// A player of one clip on a game object. `volume` and `mute` may be changed at any time (fades
// write `volume` every frame); the change reaches the speaker at the end of the frame. Playback
// runs in real time, unaffected by the time scale. Disabling the source stops it.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;  // play whenever the source becomes enabled

    // Plays `clip` from its start; a playing voice of this source's own clip stops first.
    // Does nothing on a disabled source or without a clip.
    void Play();
    // Plays a clip once beside the main one, at volume x volumeScale; Stop ends these too.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    void Stop();

    bool isPlaying() const { return voice_ != 0; }
    // Seconds into the current play of `clip` (wrapping when it loops); 0 when stopped.
    double time() const { return time_; }

    void Update() override;
    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        double remaining;
        float volumeScale;
    };

    float AudibleVolume() const;

    VoiceId voice_ = 0;
    AudioClipPtr playing_;
    bool playingLoop_ = false;
    double time_ = 0;
    float sentVolume_ = -1;
    std::vector<OneShot> oneShots_;
};

}  // namespace Lumora::Engine
