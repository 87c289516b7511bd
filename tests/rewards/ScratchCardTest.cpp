/*
 * Drives the scratch card with queued pointer frames on a headless host and checks when it pays,
 * how often and into which stored key. Show brings up a card of a given type, Scratch drags across
 * it, and Granted sums coins, lives and four boosters, so a prize in the wrong place is noticed
 * too. A card has to be shown before it is pressed, and a prize is expected only once the reveal
 * delay has run or the page has been put away.
 */
#include <gtest/gtest.h>

#include "game/common/LevelEnums.h"
#include "game/common/ProgressKeys.h"
#include "services/SC_TrailCursor.h"
#include "services/ScratchCard.h"
#include "tests/rewards/RewardScreensTestSupport.h"

namespace {

using namespace Lumora;
using Game::Common::BoosterType;
using Services::ScratchCard;
using Type = ScratchCard::cardType;
namespace Lives = Game::Common::LivesKeys;
namespace Boosters = Game::Common::BoosterKeys;

class ScratchCardTest : public Testing::RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        page = &Place(Services::RewardScreens::kScratchCard);
        card = page->GetComponent<ScratchCard>();
        host.Step();
    }
    // A new card of `type`, as the developer panel shows it.
    void Show(Type type) {
        page->SetActive(true);
        card->cardtype = type;
        host.Step();
    }
    Engine::Vec2 OnCard(float dx = 0) const {
        const Engine::Rect rect = card->cardArea->ScreenRect();
        return {rect.x + rect.width / 2 + dx, rect.y + rect.height / 2};
    }
    void Input(bool down, bool held, bool up, Engine::Vec2 at) {
        Engine::InputFrame frame;
        frame.pointerDown = down;
        frame.pointerHeld = held;
        frame.pointerUp = up;
        frame.pointerPosition = at;
        host.QueueInput(frame);
        host.Step();
    }
    // A press, a drag across the card and a release.
    void Scratch() {
        // The press frame is both down and held. Eight held frames follow, from -150 to 200 in
        // steps of 50, then the release, so one scratch takes ten frames of host time.
        Input(true, true, false, OnCard(-200));
        for (float dx = -150; dx <= 200; dx += 50) Input(false, true, false, OnCard(dx));
        Input(false, false, true, OnCard(200));
    }
    // Everything the card can grant, summed.
    int Granted() const {
        int total = Lives::NumCoins.Get() + Lives::NumLives.Get();
        for (BoosterType type :
             {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
            total += Boosters::NumBoosters(type).Get();
        return total;
    }

    Engine::GameObject* page = nullptr;
    ScratchCard* card = nullptr;
};

TEST_F(ScratchCardTest, ManyPressesGiveExactlyOnePrizeTenSecondsAfterTheFirst) {
    Show(Type::Coins);
    // Read before the scratch, whose frames move the clock on.
    const double firstPress = host.elapsed();
    Scratch();
    EXPECT_GT(card->markCount(), 3) << "scratch marks follow the finger";
    const auto trail = page->GetComponentInChildren<Services::SC_TrailCursor>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->trail->name, Services::SC_TrailCursor::kTrailName);
    for (int press = 0; press < 6; ++press) {
        host.RunFor(1.0);
        Scratch();
    }
    // Stops 0.3 seconds short of the delay, counted from the first press: with a delay of 10 and 7
    // seconds gone, it runs 2.7. The 0.5 after that ends 0.2 past the delay.
    host.RunFor(firstPress + ScratchCard::kRevealDelay - 0.3 - host.elapsed());
    EXPECT_FALSE(card->revealed()) << "the presses after the first schedule nothing sooner";
    EXPECT_EQ(Granted(), 0);
    host.RunFor(0.5);
    ASSERT_TRUE(card->revealed());
    EXPECT_FALSE(card->cardFront->activeSelf());
    const int prize = Granted();
    EXPECT_EQ(prize, card->mycoins);
    host.RunFor(ScratchCard::kRevealDelay + 1);
    Scratch();
    card->RevealScratchCard();
    EXPECT_EQ(Granted(), prize) << "one prize per card";
}

TEST_F(ScratchCardTest, EachKindOfPrizeGoesToItsOwnKey) {
    const struct {
        Type type;
        const Game::Common::IntKey& key;
    } cases[] = {
        {Type::Coins, Lives::NumCoins},
        {Type::MaseBooster, Boosters::NumBoosters(BoosterType::Lollipop)},
        {Type::BombBooster, Boosters::NumBoosters(BoosterType::Bomb)},
        {Type::SwapBooster, Boosters::NumBoosters(BoosterType::Switch)},
        {Type::ColorBombBooster, Boosters::NumBoosters(BoosterType::ColorBomb)},
        {Type::Lives, Lives::NumLives},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Granted() - before matches won only if the other keys hold 0, so each case starts from
        // an empty store: with 5 lives and 2 won, both sides give 2.
        store.DeleteAll();
        // Lives go straight in, above the maximum if it comes to that.
        if (c.type == Type::Lives) Lives::NumLives.Set(5);
        const int before = c.key.Get();
        Show(c.type);
        Scratch();
        host.RunFor(ScratchCard::kRevealDelay + 0.2);
        ASSERT_TRUE(card->revealed());
        const int won = c.key.Get() - before;
        EXPECT_EQ(Granted() - before, won) << "nothing else changes";
        // A lives card may win nothing, so 0 passes here where the other kinds must pay.
        if (c.type == Type::Lives) {
            EXPECT_GE(won, 0);
            EXPECT_LE(won, 2);
            EXPECT_EQ(won, card->myLives);
        } else {
            EXPECT_GT(won, 0);
        }
        page->SetActive(false);
        host.Step();
    }
}

TEST_F(ScratchCardTest, ACardPutAwayAfterItsFirstPressStillPaysAndAFreshOneStartsOver) {
    Show(Type::BombBooster);
    Scratch();
    // No delay is run here, so the prize has to come from putting the page away.
    page->SetActive(false);
    host.Step();
    const int paid = Granted();
    EXPECT_GT(paid, 0);

    // The same component serves the new card, so its revealed flag, front and marks must all have
    // been reset.
    Show(Type::Coins);
    EXPECT_FALSE(card->revealed());
    EXPECT_TRUE(card->cardFront->activeSelf());
    EXPECT_EQ(card->markCount(), 0) << "the old marks are gone";
    page->SetActive(false);
    host.Step();
    EXPECT_EQ(Granted(), paid) << "a card never pressed pays nothing";
}

}  // namespace
