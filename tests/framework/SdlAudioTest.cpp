#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/SoundLibrary.h"
#include "platform/engine/Audio.h"
#include "platform/sdl/SdlAudio.h"

namespace {

using namespace Lumora;

// The mixer's own thread renders streams, so this runs a little real time under the dummy driver.
TEST(SdlAudio, PlaysChunksAndStreamsUnderTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = Platform::InstallSdlAudio();
    if (!audio) GTEST_SKIP() << "no audio device";
    ASSERT_EQ(Engine::Audio::backend(), audio.get());
    Core::RegisterGameSounds();

    const Engine::VoiceId effect = Engine::Audio::Play(Engine::AudioClips::Get("CandyMatch"), false, 1);
    const Engine::VoiceId music = Engine::Audio::Play(Core::MenuMusicClips()[0], true, 0.5f);
    EXPECT_GT(audio->cachedBytes(), 0u);
    EXPECT_EQ(audio->streamingVoices(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Engine::Audio::SetVolume(music, 0.2f);
    Engine::Audio::Stop(effect);
    Engine::Audio::Stop(music);
    EXPECT_EQ(audio->streamingVoices(), 0u);

    // A one-shot stream ends by itself.
    Engine::Audio::Play(Engine::AudioClips::Get(Core::kFluteMusic), false, 1);
    EXPECT_EQ(audio->streamingVoices(), 1u);
    audio.reset();
    EXPECT_EQ(Engine::Audio::backend(), nullptr);
}

}  // namespace
