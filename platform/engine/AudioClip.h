#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

// A named sound. It holds no samples: its renderer produces them on demand at whatever rate the
// device wants, so a clip costs memory only where a backend decides to keep its samples.
class AudioClip {
public:
    // Fills `out` with mono samples in [-1, 1] from `firstFrame` on; frames past the end are silence.
    // Must be safe to call from an audio thread: it may read only immutable data.
    using Renderer = std::function<void(int sampleRate, std::int64_t firstFrame, std::span<float> out)>;

    // Buffered clips are short and rendered whole once; streamed ones (music) are rendered while
    // they play, so no long track is ever held decoded.
    enum class Storage { Buffered, Streamed };

    AudioClip(std::string name, double length, Renderer renderer, Storage storage = Storage::Buffered);

    const std::string& name() const { return name_; }
    // Seconds; a looping source restarts after this.
    double length() const { return length_; }
    Storage storage() const { return storage_; }
    bool streamed() const { return storage_ == Storage::Streamed; }

    std::int64_t FrameCount(int sampleRate) const;
    void Render(int sampleRate, std::int64_t firstFrame, std::span<float> out) const;

private:
    std::string name_;
    double length_;
    Renderer renderer_;
    Storage storage_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Process-wide catalogue of clips by name. Clips are made on first request and then kept, so
// registering hundreds of names costs nothing until one is used.
class AudioClips {
public:
    using Factory = std::function<AudioClipPtr()>;

    // A later registration under the same name replaces the earlier one.
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    // Null when no clip of that name is registered.
    static AudioClipPtr Get(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace Lumora::Engine
