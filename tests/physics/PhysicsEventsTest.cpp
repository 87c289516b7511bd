/*
 * Checks which trigger and collision events the physics world sends, how often and in what order,
 * and that handlers may tear the scene apart while events are being sent. Objects carry a
 * ContactLog that records each event as text, such as "trigger-enter:Ball", so a whole history can
 * be compared at once. Each test builds its own PhysicsWorld first, then adds objects and steps
 * its host.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsTestSupport.h"

namespace {

using namespace Lumora::PhysicsTests;
using Strings = std::vector<std::string>;

// A static trigger zone listening to what passes through it.
ContactLog& AddZone(Vec2 at, Vec2 size) {
    BoxCollider2D& zone = AddBox("Zone", at, size);
    zone.isTrigger = true;
    return zone.gameObject().AddComponent<ContactLog>();
}

TEST(PhysicsEvents, TriggerEntersOnceWithTheOtherObjectThenExits) {
    PhysicsWorld world;
    ContactLog& zone = AddZone({0, 0}, {4, 2});
    Rigidbody2D& ball = AddBall("Ball", {0, 3});
    ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>();

    world.host.RunFor(0.6);  // falling through the zone for several steps
    // The ball overlaps the zone for several steps, so a second entry in the list would mean that
    // staying inside was reported as entering.
    EXPECT_EQ(zone.events, (Strings{"trigger-enter:Ball"}));
    EXPECT_EQ(ballLog.events, (Strings{"trigger-enter:Zone"}));

    world.host.RunFor(1.0);
    EXPECT_EQ(zone.events, (Strings{"trigger-enter:Ball", "trigger-exit:Ball"}));
    EXPECT_EQ(ballLog.events, (Strings{"trigger-enter:Zone", "trigger-exit:Zone"}));
}

TEST(PhysicsEvents, RebuildingAColliderInsideATriggerSendsNothingNew) {
    PhysicsWorld world;
    ContactLog& zone = AddZone({0, 0}, {4, 4});
    Rigidbody2D& ball = AddBall("Ball", {0, 0});
    // Without gravity the ball stays at the centre of the zone, so no event can come from its
    // leaving.
    ball.gravityScale = 0;
    world.host.Step();
    ASSERT_EQ(zone.events, (Strings{"trigger-enter:Ball"}));

    for (int frame = 1; frame <= 10; ++frame) {  // pulsing, as a hinted piece does
        // By the tenth frame the zone is at scale 1.2 and the ball at 0.8, both still centred on
        // the same point. They overlap throughout, so an exit or a second enter could only come
        // from the rebuilding.
        zone.transform().SetLocalScale({1 + 0.02f * frame, 1 + 0.02f * frame, 1});
        ball.transform().SetLocalScale({1 - 0.02f * frame, 1 - 0.02f * frame, 1});
        world.host.Step();
    }
    EXPECT_EQ(zone.events, (Strings{"trigger-enter:Ball"}));

    // Turning the trigger solid while they overlap is leaving the trigger and touching the solid.
    zone.gameObject().GetComponent<BoxCollider2D>()->isTrigger = false;
    world.host.Step();
    // One step reports both changes, and the exit from the trigger has to come before the
    // collision.
    EXPECT_EQ(zone.events, (Strings{"trigger-enter:Ball", "trigger-exit:Ball", "collision-enter:Ball"}));
}

TEST(PhysicsEvents, FallingCircleCollidesWithStaticBoxAndComesToRest) {
    PhysicsWorld world;
    BoxCollider2D& ground = AddBox("Ground", {0, 0}, {10, 1});
    ContactLog& groundLog = ground.gameObject().AddComponent<ContactLog>();
    Rigidbody2D& ball = AddBall("Ball", {0, 3});
    ContactLog& ballLog = ball.gameObject().AddComponent<ContactLog>();

    // Stops at the first contact, while the ball is still moving, so the relative velocity below
    // is that of the impact. The assertion also guards front() against an empty list.
    ASSERT_TRUE(world.host.RunUntil([&] { return !ballLog.collisions.empty(); }, 2));
    const Collision2D& hit = ballLog.collisions.front();
    EXPECT_EQ(hit.collider, &ground);
    // The ground is a collider without a body of its own, so only the ball's side has one to
    // report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.ownRigidbody, &ball);
    ASSERT_FALSE(hit.contacts.empty());
    // The box is 1 high and centred on 0, so its top, where the ball lands, is at 0.5.
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3);  // from the ground towards the ball
    EXPECT_GT(hit.relativeVelocity.y, 3);            // the ground approaches the falling ball
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    EXPECT_EQ(groundLog.collisions[0].collider->gameObject().name, "Ball");
    // The ground sees the same contact from the other side, so the normal and the relative
    // velocity change sign.
    EXPECT_NEAR(groundLog.collisions[0].contacts[0].normal.y, -1, 1e-3);
    EXPECT_LT(groundLog.collisions[0].relativeVelocity.y, -3);

    world.host.RunFor(3);
    // At rest the centre lies one radius above the ground's top: 0.5 + 0.5 = 1.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball.velocity.y, 0, 0.01f);
    EXPECT_EQ(ballLog.events, (Strings{"collision-enter:Ground"}));  // resting is not re-entering
}

// Three balls enter a zone in the same step; the first handler to run wrecks the scene.
void RunWreckingHandler(
    const std::function<void(ContactLog& zone, std::vector<Ref<GameObject>>& balls)>& wreck) {
    PhysicsWorld world;
    // Registered in advance so that a handler can load it by name.
    world.host.engine().RegisterScene("Empty", [] {});
    ContactLog& zone = AddZone({0, 0}, {6, 6});
    // Held as Refs because the handlers may destroy the balls: a Ref can be tested before use, a
    // plain reference cannot.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 3; ++i) {
        // The balls stand at x = -1, 0 and 1, all inside the six-by-six zone from the start, so
        // their entries fall due in the same step.
        Rigidbody2D& ball = AddBall("Ball" + std::to_string(i), {float(i) - 1, 0});
        ball.gravityScale = 0;
        // Each ball also destroys itself on entering, so the scene comes apart from both sides of
        // a contact. Capturing ball by reference reaches the body itself, not the loop's local
        // name, so it stays valid after the iteration ends.
        ball.gameObject().AddComponent<ContactLog>().onTriggerEnter = [&ball](Collider2D&) {
            Destroy(ball.gameObject());
        };
        balls.emplace_back(&ball.gameObject());
    }
    int enters = 0;
    zone.onTriggerEnter = [&](Collider2D&) {
        ++enters;
        wreck(zone, balls);
    };
    world.host.Step(5);
    // Three entries were due, but the first call wrecks the scene and the other two must not reach
    // the zone's handler. The zone itself may be gone by now, so only the local counter is read.
    EXPECT_EQ(enters, 1);
    // The zone and the middle ball both covered this point, so finding nothing shows that their
    // colliders have left the physics world too.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST(PhysicsEvents, HandlersMayDeactivateAndDestroyWhatIsBeingReported) {
    RunWreckingHandler([](ContactLog& zone, std::vector<Ref<GameObject>>& balls) {
        for (const auto& ball : balls) {
            // A ball may already have been destroyed by its own handler, depending on which side
            // of the contact is told first.
            if (ball) ball->SetActive(false);
        }
        Destroy(zone.gameObject());
    });
}

TEST(PhysicsEvents, HandlersMayReplaceTheWholeScene) {
    // LoadSceneNow runs inside the handler, while the step that reports the contacts is still
    // under way, so the zone, the balls and their logs are replaced in the middle of it.
    RunWreckingHandler(
        [](ContactLog&, std::vector<Ref<GameObject>>&) { Engine::Engine::Get().LoadSceneNow("Empty"); });
}

}  // namespace
