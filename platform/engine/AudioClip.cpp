/*
 * Renders clips on demand through their renderer and keeps a catalogue that makes each registered
 * clip when it is first asked for.
 */
#include "platform/engine/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Lumora::Engine {

AudioClip::AudioClip(std::string name, double length, Renderer renderer, Storage storage)
    : name_(std::move(name)),
      length_(std::max(0.0, length)),
      renderer_(std::move(renderer)),
      storage_(storage) {}

// Rounds to the nearest frame: 0.5 s at 44100 Hz is 22050 frames.
std::int64_t AudioClip::FrameCount(int sampleRate) const {
    return static_cast<std::int64_t>(std::llround(length_ * sampleRate));
}

void AudioClip::Render(int sampleRate, std::int64_t firstFrame, std::span<float> out) const {
    // Silence is written first, so whatever the renderer does not reach stays silent.
    std::fill(out.begin(), out.end(), 0.0f);
    const std::int64_t end = FrameCount(sampleRate);
    if (!renderer_ || firstFrame >= end || firstFrame < 0) return;
    // The renderer sees only frames inside the clip: with an end of 22050, a first frame of 22000
    // and room for 512, it gets 50 and the other 462 stay silent.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(end - firstFrame, static_cast<std::int64_t>(out.size())));
    renderer_(sampleRate, firstFrame, out.first(count));
}

namespace {

struct Entry {
    AudioClips::Factory factory;
    AudioClipPtr clip;
};

std::map<std::string, Entry, std::less<>>& Catalogue() {
    static std::map<std::string, Entry, std::less<>> catalogue;
    return catalogue;
}

}  // namespace

void AudioClips::Register(std::string name, Factory factory) {
    // The whole entry is replaced, including a clip already made; holders of the old clip keep it
    // through their shared pointer.
    Catalogue()[std::move(name)] = Entry{std::move(factory), nullptr};
}

bool AudioClips::Has(std::string_view name) {
    return Catalogue().contains(name);
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    auto& catalogue = Catalogue();
    auto it = catalogue.find(name);
    if (it == catalogue.end()) return nullptr;
    // A factory that returns null is asked again on the next Get, as only a real clip is kept.
    if (!it->second.clip && it->second.factory) it->second.clip = it->second.factory();
    return it->second.clip;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Catalogue()) names.push_back(name);
    return names;
}

}  // namespace Lumora::Engine
