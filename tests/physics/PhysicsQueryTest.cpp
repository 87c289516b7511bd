/*
 * Checks that point and ray queries answer from the scene as it stands when asked, not as it stood
 * at the last step. CreateGameObject and Physics2D take no engine argument, so a test first puts
 * up a PhysicsWorld, or a bare Engine, and keeps it alive while it builds colliders and queries
 * them. Hits are compared by collider address, so the right object must come back and not merely
 * some hit.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/physics/PhysicsTestSupport.h"

namespace {

using namespace Lumora::PhysicsTests;

// A board of 1x1 pieces under a scaled, offset parent, as the match-3 board lays them out.
struct Board {
    static constexpr int kSize = 9;
    static constexpr float kScale = 0.8f;
    static constexpr Vec2 kOrigin{-3.2f, -3.2f};

    // Pieces sit at whole local positions and the root turns them into world ones, which Centre
    // repeats by hand: cell (8, 8) is at -3.2 + 8 * 0.8 = 3.2 on both axes.
    Board() : root(CreateGameObject("Board")) {
        root.transform().SetLocalPosition(kOrigin);
        root.transform().SetLocalScale({kScale, kScale, 1});
        for (int x = 0; x < kSize; ++x) {
            for (int y = 0; y < kSize; ++y) {
                cells[x][y] = &AddBox("Piece", {float(x), float(y), 0}, {1, 1}, &root);
            }
        }
    }
    static Vec2 Centre(int x, int y) { return {kOrigin.x + x * kScale, kOrigin.y + y * kScale}; }

    GameObject& root;
    std::array<std::array<BoxCollider2D*, kSize>, kSize> cells{};
};

TEST(PhysicsQuery, PointPicksTheBoxUnderItAmongItsNeighbours) {
    PhysicsWorld world;
    Board board;  // created this frame: nothing has stepped yet
    // A piece is 0.8 wide in the world, so its edge is 0.4 from its centre. Probes at 0.36 stay
    // just inside, and those at 0.44 further down fall just outside.
    const float inside = 0.45f * Board::kScale;
    const std::array<Vec2, 5> offsets = {
        {{0, 0}, {inside, inside}, {-inside, inside}, {inside, -inside}, {-inside, -inside}}};
    for (int x = 0; x < Board::kSize; ++x) {
        for (int y = 0; y < Board::kSize; ++y) {
            for (Vec2 offset : offsets) {
                EXPECT_EQ(Physics2D::OverlapPoint(Board::Centre(x, y) + offset), board.cells[x][y])
                    << "cell " << x << "," << y << " offset " << offset.x << "," << offset.y;
            }
        }
    }
    const float beyond = 0.55f * Board::kScale;
    EXPECT_EQ(Physics2D::OverlapPoint(Board::Centre(0, 0) - Vec2{beyond, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(Board::Centre(8, 8) + Vec2{0, beyond}), nullptr);
}

TEST(PhysicsQuery, FollowsMovesAndSwitchesWithinTheFrame) {
    PhysicsWorld world;
    BoxCollider2D& box = AddBox("Piece", {0, 0, 0});
    world.host.Step();
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), &box);

    box.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), &box);

    box.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), &box);

    box.gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    box.gameObject().SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), &box);

    box.transform().SetLocalScale({0, 0, 1});  // a piece popping in from nothing
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    // Three times the size about x = 5 reaches from 3.5 to 6.5, so 6.4 hits only if the query uses
    // the new scale; at scale 1 the box ended at 5.5.
    box.transform().SetLocalScale({3, 3, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0}), &box);
}

TEST(PhysicsQuery, ZeroLengthRayIsAPointQuery) {
    PhysicsWorld world;
    BoxCollider2D& left = AddBox("Left", {0, 0, 0});
    BoxCollider2D& right = AddBox("Right", {1, 0, 0});
    struct Case {
        Vec2 direction;
        float distance;
    };
    // No direction, no distance, and neither: each leaves the ray nothing to travel. The start
    // lies in the right box (0.5 to 1.5) and outside the left one, and the hit reports the start
    // itself.
    for (const Case& c : {Case{{0, 0}, Physics2D::kUnlimited}, Case{{1, 0}, 0}, Case{{0, 0}, 0}}) {
        const RaycastHit2D hit = Physics2D::Raycast({1.2f, 0.3f}, c.direction, c.distance);
        EXPECT_EQ(hit.collider, &right);
        EXPECT_EQ(hit.point, (Vec2{1.2f, 0.3f}));
        EXPECT_EQ(hit.distance, 0);
        EXPECT_FALSE(Physics2D::Raycast({3, 0}, c.direction, c.distance));
    }

    // The direction is two units long, yet distances are in world units: from x = -10 to the left
    // box's edge at -0.5 is 9.5, not 4.75. The limit of 9 below ends half a unit short.
    const RaycastHit2D hit = Physics2D::Raycast({-10, 0.2f}, {2, 0});
    ASSERT_EQ(hit.collider, &left);
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_FALSE(Physics2D::Raycast({-10, 0.2f}, {1, 0}, 9));
}

TEST(PhysicsQuery, PickOrderIsNearestThenNewest) {
    PhysicsWorld world;
    BoxCollider2D& back = AddBox("Back", {0, 0, 1});
    BoxCollider2D& front = AddBox("Front", {0.2f, 0, -1});
    BoxCollider2D& newer = AddBox("Newer", {0, 0.2f, 1});
    // Lower z is nearer: Front wins at -1 although Newer was made after it. Back and Newer share z
    // = 1, so the later one goes first.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), &front);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0.1f}), (std::vector<Collider2D*>{&front, &newer, &back}));

    front.isTrigger = true;
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), &newer);
    EXPECT_FALSE(Physics2D::Raycast({0.6f, 0}, {0, 0}));  // only the trigger is there
}

// Without rigid bodies point queries test the colliders where they are; with one they read the synced
// world. Both must find the same colliders, edges and rounding included.
TEST(PhysicsQuery, PointQueriesFindTheSameWithOrWithoutRigidBodies) {
    PhysicsWorld world;
    GameObject& parent = CreateGameObject("Parent");
    parent.transform().SetLocalPosition({0.3f, -0.2f, 0});
    parent.transform().SetLocalScale({0.8f, 1.25f, 1});
    parent.transform().SetLocalRotation(15);
    AddBox("Plain", {0, 0, 0});
    AddBox("Tall", {1, 0, 0.5f}, {0.5f, 2});
    BoxCollider2D& turned = AddBox("Turned", {0.5f, 0.5f, -1}, {1, 1}, &parent);
    turned.transform().SetLocalRotation(30);
    turned.offset = {0.25f, -0.1f};
    BoxCollider2D& trigger = AddBox("Trigger", {-0.5f, 0.25f, 0}, {1.5f, 0.5f});
    trigger.isTrigger = true;
    GameObject& round = CreateGameObject("Round", &parent);
    round.transform().SetLocalPosition({-1, -1, 0});
    round.AddComponent<CircleCollider2D>().radius = 0.75f;
    AddBox("Flat", {0, -1, 0}, {1, 0});  // no area: never found

    std::vector<Vec2> points;
    points.reserve(std::size_t{25} * 25);
    // Eighths are exact in binary, so the samples from -1.5 to 1.5 fall right on edges, such as
    // Plain's at 0.5 (i = 4), and on Flat's line at y = -1.
    for (int i = -12; i <= 12; ++i) {
        for (int j = -12; j <= 12; ++j)
            points.push_back({static_cast<float>(i) * 0.125f, static_cast<float>(j) * 0.125f});
    }
    const auto pickAll = [&] {
        std::vector<std::vector<Collider2D*>> found;
        found.reserve(points.size());
        for (const Vec2 point : points) found.push_back(Physics2D::OverlapPointAll(point));
        return found;
    };
    world.host.Step();
    const auto withoutBodies = pickAll();
    Physics2D::SetQueriesHitTriggers(false);
    const auto withoutBodiesOrTriggers = pickAll();
    Physics2D::SetQueriesHitTriggers(true);

    // One body anywhere is enough to change how point queries are answered. This one is far
    // outside the sampled square, so it adds no hits.
    Rigidbody2D& far = AddBall("Far", {100, 100});
    far.bodyType = RigidbodyType2D::Static;
    world.host.Step();
    EXPECT_EQ(pickAll(), withoutBodies);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(pickAll(), withoutBodiesOrTriggers);
    Physics2D::SetQueriesHitTriggers(true);
    // Two empty results would agree as well, so more than 312 hits over the 625 points are asked
    // for.
    std::size_t hits = 0;
    for (const auto& found : withoutBodies) hits += found.size();
    EXPECT_GT(hits, points.size() / 2);  // the layout covers much of the sampled square
}

TEST(PhysicsQuery, CollidersMadeBeforeInstallingJoinOnceAndForAll) {
    Engine engine;  // a bare engine: the headless host installs physics itself
    BoxCollider2D& box = AddBox("Early", {0, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);  // no physics yet
    Lumora::Platform::InstallPhysics(engine);
    Lumora::Platform::InstallPhysics(engine);  // a second install is ignored
    // A collider that had joined twice would be listed twice, which OverlapPoint could not show.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{&box}));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{&box}));
}

}  // namespace
