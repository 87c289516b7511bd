/*
 * Fills the engine's clip catalogue with one factory per sound name and hands out lists of clips
 * looked up there. The three list functions share Lookup, which registers before it reads, so
 * their callers need no setup call.
 */
#include "core/SoundLibrary.h"

#include <string>

#include "core/MusicTracks.h"
#include "core/SoundEffects.h"

namespace Lumora::Core {
namespace {

std::vector<Engine::AudioClipPtr> Lookup(auto names) {
    RegisterGameSounds();
    std::vector<Engine::AudioClipPtr> clips;
    clips.reserve(std::size(names));
    for (std::string_view name : names) clips.push_back(Engine::AudioClips::Get(name));
    return clips;
}

}  // namespace

void RegisterGameSounds() {
    using Engine::AudioClips;
    // The flute name stands for the whole set: once it is present, a repeated call changes
    // nothing.
    if (AudioClips::Has(kFluteMusic)) return;
    for (std::string_view name : kEffectNames) {
        // Capturing the view is enough, because it points at a string literal that lives as long
        // as the program.
        AudioClips::Register(std::string(name), [name] { return MakeEffectClip(name); });
    }
    AudioClips::Register(std::string(kFluteMusic), [] { return MakeEffectClip(kFluteMusic); });
    for (int i = 0; i < kMusicPairs; ++i) {
        AudioClips::Register(std::string(kMenuMusicNames[static_cast<std::size_t>(i)]),
                             [i] { return MakeMenuTrack(i); });
        AudioClips::Register(std::string(kIngameMusicNames[static_cast<std::size_t>(i)]),
                             [i] { return MakeIngameTrack(i); });
    }
}

std::vector<Engine::AudioClipPtr> EffectClips() {
    return Lookup(kEffectNames);
}
std::vector<Engine::AudioClipPtr> MenuMusicClips() {
    return Lookup(kMenuMusicNames);
}
std::vector<Engine::AudioClipPtr> IngameMusicClips() {
    return Lookup(kIngameMusicNames);
}

}  // namespace Lumora::Core
