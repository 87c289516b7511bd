#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/AudioClip.h"

namespace Lumora::Engine {

// One playing instance of a clip, as the backend sees it.
using VoiceId = std::uint64_t;

// What turns voices into sound. Volumes are final (mute already applied), in [0, 1].
// A voice that is not looping ends on its own; stopping an ended or unknown voice does nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Play(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

struct AudioEvent {
    enum class Kind { Play, Stop };

    Kind kind = Kind::Play;
    std::string clip;
    double time = 0;  // game time of the call
    float volume = 0;
    bool loop = false;
    VoiceId voice = 0;
};

// Every play and explicit stop, whichever backend makes the sound, so tests and tools can ask what
// was heard. Keeps the most recent kCapacity events.
class AudioLog {
public:
    static constexpr std::size_t kCapacity = 4096;

    const std::deque<AudioEvent>& events() const { return events_; }
    int CountPlays(std::string_view clip) const;
    int CountStops(std::string_view clip) const;
    // The latest play of the clip, or null.
    const AudioEvent* LastPlay(std::string_view clip) const;
    void Clear() { events_.clear(); }

    void Add(AudioEvent event);

private:
    int Count(AudioEvent::Kind kind, std::string_view clip) const;

    std::deque<AudioEvent> events_;
};

// The audio service: routes voices to the installed backend (silent until one is installed) and
// records them in the log. Main thread only.
class Audio {
public:
    // Not owned; the backend must outlive its use. Null goes back to silence.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* backend() { return backend_; }
    static AudioLog& log() { return log_; }

    static VoiceId Play(const AudioClipPtr& clip, bool loop, float volume);
    static void SetVolume(VoiceId voice, float volume);
    // An explicit stop: logged and passed to the backend.
    static void Stop(VoiceId voice);
    // The voice ended by itself; forget it without a stop.
    static void Release(VoiceId voice);
    static std::size_t LiveVoiceCount() { return voices_.size(); }

private:
    static inline AudioBackend* backend_ = nullptr;
    static inline AudioLog log_;
    static inline VoiceId nextVoice_ = 1;
    static inline std::unordered_map<VoiceId, std::string> voices_;
};

}  // namespace Lumora::Engine
