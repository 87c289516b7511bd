/*
 * Exercises the sound manager and the background music on a headless host, reading the results
 * from the audio log, the player pool and the music source. The fixture swaps in a memory store
 * and fixes the random seed, and each test calls StartManagers itself, so that it can write
 * settings before the managers read them. Effects are followed by counting active pool players;
 * music is followed by the clip, volume and mute state of its single source. Durations are
 * measured in engine time, so expected values carry a tolerance of a frame or two.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AudioSettings.h"
#include "core/BackgroundMusic.h"
#include "core/CoreTemplates.h"
#include "core/PlaySound.h"
#include "core/SoundFx.h"
#include "core/SoundLibrary.h"
#include "core/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora;
using Core::BackgroundMusic;
using Core::SoundManager;
using Engine::Audio;
using Engine::AudioEvent;

class SoundManagerTest : public ::testing::Test {
protected:
    // The log, the store and the random state are shared by the whole process, so each test starts
    // by resetting them. A fixed seed makes the choice of menu track repeatable.
    void SetUp() override {
        Engine::Store::Use(&store);
        Audio::log().Clear();
        Engine::Random::InitState(7);
        Core::RegisterCoreTemplates();
    }
    // The store is a member of the fixture, so the global pointer to it is dropped before the
    // member is destroyed.
    void TearDown() override { Engine::Store::Use(nullptr); }

    // Settings that should hold from the start must be in the store before this call. The helpers
    // below dereference the two instances, so they may be used after it and not before.
    void StartManagers() {
        Core::CreateAudioManagers();
        host.Step();
        ASSERT_TRUE(SoundManager::instance);
        ASSERT_TRUE(BackgroundMusic::instance);
    }

    // Counts the pool's objects that are switched on, skipping references whose object is gone. A
    // player counts as busy until it is returned, even if its clip has already ended.
    int ActivePlayers() const {
        int active = 0;
        for (const auto& ref : SoundManager::instance->soundPool->poolList) {
            if (ref && ref->activeSelf()) ++active;
        }
        return active;
    }

    Engine::AudioSource& Music() { return *BackgroundMusic::instance->audioSource; }

    // Seconds until `done` holds, stepping frames.
    double SecondsUntil(const std::function<bool()>& done) {
        // Time advances in whole frames, so the result can exceed the true moment by up to one
        // frame. If the limit of 10 is reached, a failure is recorded and the time spent so far is
        // still returned.
        const double start = Engine::Time::time();
        EXPECT_TRUE(host.RunUntil(done, 10));
        return Engine::Time::time() - start;
    }

    Engine::MemoryStore store;
    Platform::HeadlessHost host;
};

TEST_F(SoundManagerTest, WithSoundDisabledNoPlayerLeavesThePool) {
    store.SetInt(Core::kSoundEnabledKey, 0);
    StartManagers();
    // `instances` holds the players free to be taken, so an unchanged size means that none was
    // handed out, not even for a moment that ActivePlayers would miss.
    const std::size_t free = SoundManager::instance->soundPool->instances.size();
    SoundManager::instance->PlaySound("CandyMatch");
    SoundManager::instance->PlaySound(Engine::AudioClips::Get("Button"), true);
    host.Step();
    EXPECT_EQ(SoundManager::instance->soundPool->instances.size(), free);
    EXPECT_EQ(ActivePlayers(), 0);
    EXPECT_EQ(Audio::log().CountPlays("CandyMatch") + Audio::log().CountPlays("Button"), 0);
}

TEST_F(SoundManagerTest, AnEffectPlaysOnAPooledPlayerThatReturnsAfterOnePlayAndATenth) {
    StartManagers();
    // Looped or not, a player goes back (and so falls silent) 0.1 s after one full play.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        const double length = Engine::AudioClips::Get("Rain")->length();
        const double start = Engine::Time::time();
        SoundManager::instance->PlaySound(Engine::AudioClips::Get("Rain"), loop);
        EXPECT_EQ(ActivePlayers(), 1);
        const AudioEvent* play = Audio::log().LastPlay("Rain");
        ASSERT_TRUE(play);
        EXPECT_EQ(play->loop, loop);
        const double back = SecondsUntil([&] { return ActivePlayers() == 0; });
        EXPECT_NEAR(back, length + 0.1, 1.5 / 60);
        if (loop) {
            // The log is not cleared between the two passes, so a total of one here also proves
            // that the one-shot pass logged no stop.
            EXPECT_EQ(Audio::log().CountStops("Rain"), 1);  // a one-shot ends by itself
        }
        EXPECT_NEAR(Engine::Time::time() - start, length + 0.1, 1.5 / 60);
    }
}

TEST_F(SoundManagerTest, StopSoundEndsEveryPlayerOfThatClipAndAnOldReturnDoesNotCutTheNextPlay) {
    StartManagers();
    Core::PlaySound& wiring = Engine::CreateGameObject("LosePopup").AddComponent<Core::PlaySound>();
    wiring.PlayLooped("Rain");
    wiring.PlayLooped("Rain");
    wiring.Play("Button");
    EXPECT_EQ(ActivePlayers(), 3);
    // Stopping goes by clip: both Rain players end, and the Button player is the one left.
    wiring.Stop("Rain");
    EXPECT_EQ(ActivePlayers(), 1);
    EXPECT_EQ(Audio::log().CountStops("Rain"), 2);

    // The freed players are taken again; the returns scheduled for the stopped plays must not end these.
    host.RunFor(1.0);
    // With a Rain length of L, the stale returns fall due at L + 0.1 s and those of these new
    // plays at about L + 1.1 s. The run below ends at about L + 0.5 s, between the two, so both
    // new players must still be active.
    SoundManager::instance->PlaySound("Rain", true);
    SoundManager::instance->PlaySound("Rain", true);
    host.RunFor(Engine::AudioClips::Get("Rain")->length() - 0.5);  // past the stale returns
    EXPECT_EQ(ActivePlayers(), 2);
}

TEST_F(SoundManagerTest, MusicStartsOnAMenuTrackAndTogglingMutesAtOnceWhileTheTrackPlaysOn) {
    StartManagers();
    BackgroundMusic& music = *BackgroundMusic::instance;
    ASSERT_GE(music.bgNum, 0);
    ASSERT_LT(music.bgNum, 3);
    EXPECT_EQ(Music().clip, music.menuBgSound[static_cast<std::size_t>(music.bgNum)]);
    EXPECT_TRUE(Music().isPlaying());
    // The track begins at volume zero because it is faded in after the start.
    EXPECT_EQ(Audio::log().LastPlay(Music().clip->name())->volume, 0.0f);

    const auto track = Music().clip;
    // Toggling changes the stored setting and the source's mute flag. The clip is neither stopped
    // nor started again, which the single logged play at the end confirms.
    SoundManager::instance->ToggleMusic();
    EXPECT_EQ(store.GetInt(Core::kMusicEnabledKey), 0);
    EXPECT_TRUE(Music().mute);
    host.RunFor(1.0);
    SoundManager::instance->ToggleMusic();
    EXPECT_FALSE(Music().mute);
    EXPECT_EQ(Music().clip, track);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Audio::log().CountPlays(track->name()), 1);
}

TEST_F(SoundManagerTest, MusicFadesFollowTheirRates) {
    // Written before the managers start, so the music is muted from its first frame. The fades
    // below run on the source's volume, which moves whether or not it is muted.
    store.SetInt(Core::kMusicEnabledKey, 0);
    StartManagers();
    BackgroundMusic& music = *BackgroundMusic::instance;
    EXPECT_TRUE(Music().mute);  // muted from the start, yet playing
    EXPECT_TRUE(Music().isPlaying());
    // The first menu track fades in at 0.25 a second.
    EXPECT_NEAR(SecondsUntil([&] { return !music.increaseMenuBgVol; }), 4.0, 2.0 / 60);
    EXPECT_EQ(Music().volume, 1.0f);

    // Into a level: out in about 1.1 s, then the paired in-level track from 0 to full in about 1.05 s.
    const auto& ingame = music.IngameBgSound[static_cast<std::size_t>(music.bgNum)];
    music.PlayIngameBg();
    // The old track falls from full volume at 0.9 a second and the clip is exchanged when it is
    // silent, after about 1.11 s.
    EXPECT_NEAR(SecondsUntil([&] { return Music().clip == ingame; }), 1.0 / 0.9, 2.0 / 60);
    const AudioEvent* start = Audio::log().LastPlay(ingame->name());
    ASSERT_TRUE(start);
    // At 0.95 a second the volume rises by about 0.016 a frame, so the limit allows for roughly
    // three frames of the new fade.
    EXPECT_LT(Music().volume, 0.05f);
    EXPECT_NEAR(SecondsUntil([&] { return Music().volume >= 1.0f; }), 1.0 / 0.95, 2.0 / 60);

    // Back to the menu, and asking for it again restarts it with a fade.
    const auto& menu = music.menuBgSound[static_cast<std::size_t>(music.bgNum)];
    music.PlayMenuBg();
    EXPECT_NEAR(SecondsUntil([&] { return Music().clip == menu; }), 1.0 / 0.9, 2.0 / 60);
    host.RunFor(0.5);
    // The restart keeps the same clip, so a change of clip cannot reveal it; a further logged play
    // can. After 0.5 s at 0.25 a second the volume is 0.125, and falling at 0.65 a second takes
    // about 0.19 s.
    const int menuPlays = Audio::log().CountPlays(menu->name());
    music.PlayMenuBg();
    EXPECT_NEAR(SecondsUntil([&] { return Audio::log().CountPlays(menu->name()) > menuPlays; }), 0.125 / 0.65,
                2.0 / 60);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, StopAllBgmSilencesUntilTheSourceIsEnabledAgain) {
    StartManagers();
    BackgroundMusic& music = *BackgroundMusic::instance;
    music.PlayIngameBg();
    // Stops in the middle of the fade of about 1.1 s, so StopAllBGM has to cancel a change of
    // track that is still pending.
    host.RunFor(0.3);
    music.StopAllBGM();
    EXPECT_FALSE(music.reduceMenuBgVol);
    EXPECT_FALSE(Music().isPlaying());
    host.RunFor(2.0);
    EXPECT_FALSE(Music().isPlaying());  // the fade that was under way does not bring it back
    music.EnableAudioSource();
    music.PlayMenuBg();
    EXPECT_TRUE(Music().isPlaying());
    host.RunFor(2.0);
    EXPECT_EQ(Music().clip, music.menuBgSound[static_cast<std::size_t>(music.bgNum)]);
}

TEST_F(SoundManagerTest, ALaterCopyOfEitherSingletonDestroysItself) {
    StartManagers();
    // Kept as a reference of its own, so that the instance can be compared after the copies have
    // come and gone.
    Engine::Ref<SoundManager> first = SoundManager::instance;
    Engine::Instantiate(Core::kSoundManagerTemplate);
    Engine::Instantiate(Core::kBackgroundMusicTemplate);
    // Gives the copies time to notice the existing instance and to be removed before the objects
    // are counted.
    host.Step(2);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(host.engine().FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(host.engine().FindObjectsOfType<BackgroundMusic>().size(), 1u);
    EXPECT_EQ(Audio::log().CountPlays(Music().clip->name()), 1);  // the copy never played
}

}  // namespace
