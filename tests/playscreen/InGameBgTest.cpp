/*
 * Checks which scenery a level gets and which of the backdrop's objects are active as a result.
 * The choice is tested directly through SceneryFor. The other tests register the template on a
 * headless host, instantiate it, call ShowFor and step a frame before looking. The character is
 * reached through static members of RandomKrishnaAnim that outlast a single backdrop, so each pass
 * of a loop destroys its backdrop and steps again before the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/ui/InGameBg.h"
#include "game/ui/RandomKrishnaAnim.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Tests {
namespace {

using Game::UI::InGameBg;
using Game::UI::RandomKrishnaAnim;

TEST(InGameBg, TheBackdropFollowsTheLevelsGroupOfTen) {
    struct Case {
        int level;
        InGameBg::Scenery scenery;
    };
    // Except for level 10, an odd level / 10 means Water and an even one Forest: 35 gives 3 and
    // 110 gives 11, both Water, while 100 gives 10, Forest. Level 10 gives 1 and is still Forest.
    const Case cases[] = {{1, InGameBg::Scenery::Forest},   {10, InGameBg::Scenery::Forest},
                          {11, InGameBg::Scenery::Water},   {19, InGameBg::Scenery::Water},
                          {20, InGameBg::Scenery::Forest},  {35, InGameBg::Scenery::Water},
                          {100, InGameBg::Scenery::Forest}, {110, InGameBg::Scenery::Water}};
    for (const Case& c : cases) {
        EXPECT_EQ(InGameBg::SceneryFor(c.level), c.scenery) << "level " << c.level;
    }
}

TEST(InGameBg, ItShowsOnePictureAndTheCharacterThatBelongsThere) {
    Platform::HeadlessHost host;
    Game::UI::RegisterInGameBg(host.engine());
    for (const int level : {4, 35}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto* backdrop = Engine::Instantiate(Game::UI::kInGameBgTemplate)->GetComponent<InGameBg>();
        backdrop->ShowFor(level);
        host.Step();
        const bool water = level == 35;
        EXPECT_EQ(backdrop->water_Bg->activeSelf(), water);
        EXPECT_EQ(backdrop->forest_Bg->activeSelf(), !water);
        EXPECT_EQ(backdrop->krishna_Water->activeSelf(), water);
        EXPECT_EQ(backdrop->krishna_Forest->activeSelf(), !water);
        // Matches level / 10 in whole numbers: 35 gives 3 and 4 gives 0.
        EXPECT_EQ(backdrop->myNum, water ? 3 : 0);
        Engine::Destroy(backdrop->gameObject());
        host.Step();
    }
}

TEST(RandomKrishnaAnim, TheCharacterIdlesOrPlaysAndClapsForTwoSecondsFromIdle) {
    Platform::HeadlessHost host;
    Game::UI::RegisterInGameBg(host.engine());
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // The seed has to be set before the backdrop exists, because the pose is drawn at random.
        // The clap is checked for the seeds that come up idle.
        Engine::Random::InitState(seed);
        auto* backdrop = Engine::Instantiate(Game::UI::kInGameBgTemplate)->GetComponent<InGameBg>();
        backdrop->ShowFor(1);
        host.Step();
        RandomKrishnaAnim& character = *RandomKrishnaAnim::instance;
        EXPECT_NE(character.krishnaIdle->activeSelf(), character.krishnaWithFlute->activeSelf())
            << "one pose of the two";
        EXPECT_EQ(RandomKrishnaAnim::iskrishnaIdle, character.krishnaIdle->activeSelf());
        if (RandomKrishnaAnim::iskrishnaIdle) {
            character.EnableKrishnaJumpAnim();
            EXPECT_TRUE(character.krishnaClap->activeSelf());
            EXPECT_FALSE(character.krishnaIdle->activeSelf());
            const auto height = [&] {
                return character.krishnaClap->GetComponent<Engine::RectTransform>()->anchoredPosition().y;
            };
            host.RunFor(0.2);
            EXPECT_GT(height(), 10) << "the cheer hops";
            // Together with the 0.2 s above this makes 2.05 s, just past the end of the two-second
            // clap.
            host.RunFor(1.85);
            EXPECT_FALSE(character.krishnaClap->activeSelf());
            EXPECT_TRUE(character.krishnaIdle->activeSelf());
            EXPECT_EQ(height(), 0) << "the clap pose lands where it stood";
        }
        Engine::Destroy(backdrop->gameObject());
        host.Step();
        EXPECT_FALSE(RandomKrishnaAnim::iskrishnaIdle) << "cleared when the character goes";
    }
}

}  // namespace
}  // namespace Lumora::Tests
