/*
 * Plays one main voice and any number of one-shots for its object through Audio. Update estimates
 * from elapsed time when each voice has ended and releases it, as nothing here asks the backend.
 * LateUpdate sends volume changes made during the frame, and disabling or destroying the source
 * stops everything.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace Lumora::Engine {

float AudioSource::AudibleVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    if (voice_) Audio::Stop(voice_);
    // Clip and loop are copied, so changing the public fields takes effect only at the next Play.
    playing_ = clip;
    playingLoop_ = loop;
    time_ = 0;
    sentVolume_ = AudibleVolume();
    voice_ = Audio::Play(playing_, playingLoop_, sentVolume_);
}

// One-shots overlap the main voice and each other; the scale is kept so later volume changes can
// be applied in proportion.
void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    const VoiceId voice = Audio::Play(oneShot, false, AudibleVolume() * volumeScale);
    oneShots_.push_back({voice, oneShot->length(), volumeScale});
}

// Clears the voice and the list, so a second call, as when OnDestroy follows OnDisable, finds
// nothing to stop.
void AudioSource::Stop() {
    if (voice_) Audio::Stop(voice_);
    voice_ = 0;
    playing_.reset();
    time_ = 0;
    for (const OneShot& shot : oneShots_) Audio::Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::Update() {
    const double step = Time::unscaledDeltaTime();
    if (voice_) {
        time_ += step;
        const double length = playing_->length();
        if (time_ >= length) {
            if (playingLoop_ && length > 0) {
                // Carries the excess over: 2.1 s into a 2 s loop becomes 0.1 s.
                time_ = std::fmod(time_, length);
            } else {
                // The voice ended by itself, so it is released and no stop is logged.
                Audio::Release(voice_);
                voice_ = 0;
                playing_.reset();
                time_ = 0;
            }
        }
    }
    std::erase_if(oneShots_, [step](OneShot& shot) {
        shot.remaining -= step;
        if (shot.remaining > 0) return false;
        Audio::Release(shot.voice);
        return true;
    });
}

void AudioSource::LateUpdate() {
    const float audible = AudibleVolume();
    // Compared with the last volume sent, so the backend is called only when mute or volume has
    // changed the result.
    if (audible == sentVolume_) return;
    sentVolume_ = audible;
    if (voice_) Audio::SetVolume(voice_, audible);
    for (const OneShot& shot : oneShots_) Audio::SetVolume(shot.voice, audible * shot.volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace Lumora::Engine
