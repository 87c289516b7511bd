/*
 * Runs bodies through simulated time and checks where they end up: free fall, joints, and the
 * two-way link between transforms and bodies. A test builds its bodies in a fresh world, steps the
 * host, then reads transforms or asks a query. Simulated time moves through Step and RunFor, so
 * results don't depend on how fast the machine is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/physics/PhysicsTestSupport.h"

namespace {

using namespace Lumora::PhysicsTests;

float DistanceBetween(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

TEST(PhysicsSimulation, FallIsTheSameAtAnyFrameRate) {
    // Each call has a world of its own that ends with it, so the two runs share no bodies.
    auto fallAfterOneSecond = [](double framesPerSecond) {
        PhysicsWorld world(1.0 / framesPerSecond);
        Rigidbody2D& ball = AddBall("Ball", {0, 0});
        world.host.RunFor(1.0);
        return ball.transform().position().y;
    };
    const float at30 = fallAfterOneSecond(30);
    const float at144 = fallAfterOneSecond(144);
    EXPECT_NEAR(at30, at144, 1e-4);
    // The formula gives -4.905. Stepping only approximates it, so the margin here is much wider
    // than the one between the two rates.
    EXPECT_NEAR(at30, -0.5f * 9.81f, 0.1f);
}

struct JointCase {
    const char* name;
    std::function<void(GameObject& swinging, Rigidbody2D& pivot)> join;
};

// A box two units right of a pivot body, joined to it, swings down and stays two units away; once
// the pivot is destroyed it falls free.
TEST(PhysicsSimulation, JointsKeepTheBodyAtItsDistanceUntilThePivotGoes) {
    const JointCase cases[] = {
        {"hinge at the pivot",
         [](GameObject& swinging, Rigidbody2D& pivot) {
             auto& hinge = swinging.AddComponent<HingeJoint2D>();
             hinge.connectedBody = &pivot;
             // The anchor is in the box's own space: (2, 5) plus (-2, 0) is the pivot at (0, 5).
             hinge.anchor = {-2, 0};
         }},
        {"distance from the pivot",
         [](GameObject& swinging, Rigidbody2D& pivot) {
             // No length is given, so the two units checked below rest on the joint taking the
             // distance the bodies start with.
             swinging.AddComponent<DistanceJoint2D>().connectedBody = &pivot;
         }},
    };
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        GameObject& pivotObject = CreateGameObject("Pivot");
        pivotObject.transform().SetPosition({0, 5});
        auto& pivot = pivotObject.AddComponent<Rigidbody2D>();
        pivot.bodyType = RigidbodyType2D::Static;
        GameObject& swinging = CreateGameObject("Box");
        swinging.transform().SetPosition({2, 5});
        swinging.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        swinging.AddComponent<Rigidbody2D>();
        c.join(swinging, pivot);

        float lowest = 5;
        for (int frame = 0; frame < 120; ++frame) {
            world.host.Step();
            const Vec2 at = swinging.transform().position().xy();
            lowest = std::min(lowest, at.y);
            ASSERT_NEAR(DistanceBetween(at, {0, 5}), 2, 0.05f) << "frame " << frame;
        }
        EXPECT_LT(lowest, 3.5f);  // it swung, not hovered

        Destroy(pivotObject);
        world.host.RunFor(1);
        EXPECT_GT(DistanceBetween(swinging.transform().position().xy(), {0, 5}), 4);
    }
}

TEST(PhysicsSimulation, TransformsAndBodiesFollowEachOther) {
    PhysicsWorld world;
    Rigidbody2D& body = AddBall("Body", {0, 10});
    // A collider on a child is part of the parent's body.
    BoxCollider2D& arm = AddBox("Arm", {2, 0, 0}, {1, 1}, &body.gameObject());
    world.host.RunFor(0.5);
    const float y = body.transform().position().y;
    EXPECT_LT(y, 9);
    EXPECT_EQ(arm.attachedRigidbody(), &body);
    EXPECT_EQ(Physics2D::OverlapPoint({2, y}), &arm);

    // No step follows, so both queries must see the move at once, and the arm must come along at x
    // = 20 + 2.
    body.transform().SetPosition({20, 0});  // teleport
    body.velocity = {0, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), body.gameObject().GetComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({22, 0}), &arm);

    body.simulated = false;
    world.host.RunFor(0.5);
    EXPECT_EQ(body.transform().position(), (Vec3{20, 0, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), nullptr);

    body.simulated = true;
    body.bodyType = RigidbodyType2D::Kinematic;
    // The move is carried out by the next step; ten more show that the body then stays.
    body.MovePosition({23, 0});
    world.host.Step();
    EXPECT_NEAR(body.transform().position().x, 23, 1e-3);
    world.host.Step(10);
    EXPECT_NEAR(body.transform().position().x, 23, 1e-3);  // a move is not a lasting velocity
}

}  // namespace
