/*
 * Checks how an object pool makes, hands out and takes back its copies. Two lists matter
 * throughout: `poolList` holds the copies the pool has made, and `instances` is the stack of those
 * free to be taken. Taking a copy removes it from the stack and activates it, returning it does
 * the reverse, and an empty stack makes the pool grow by one. The tests compare both lists with
 * each copy's own active state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/PooledObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Core {
namespace {

using Engine::CreateGameObject;
using Engine::GameObject;

// Records which pool its copy belonged to when it woke.
class PoolWitness : public Engine::Component {
public:
    ObjectPool* poolAtAwake = nullptr;
    int awakeCount = 0;

protected:
    // The pointer stays null if the copy wakes before its PooledObject is attached and linked, so
    // the tests can tell whether the pool does that early enough.
    void Awake() override {
        ++awakeCount;
        if (auto* pooled = gameObject().GetComponent<PooledObject>()) poolAtAwake = pooled->pool.get();
    }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        // The builder adds only the witness. The PooledObject found on the copies later is
        // therefore the pool's own doing.
        host.engine().RegisterTemplate("Candy", [](GameObject* parent) -> GameObject& {
            GameObject& candy = CreateGameObject("Candy", parent);
            candy.AddComponent<PoolWitness>();
            return candy;
        });
        pool.sourceTemplate = "Candy";
    }

    std::size_t FreeCount() const { return pool.instances.size(); }

    Platform::HeadlessHost host;
    // Members are built in the order they are declared, so the host exists before the first object
    // is created.
    GameObject& poolObject = CreateGameObject("CandyPool");
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
};

TEST_F(ObjectPoolTest, InitializeMakesInactiveFreeChildrenThatPointBack) {
    pool.initialSize = 3;
    pool.Initialize();

    ASSERT_EQ(pool.poolList.size(), 3u);
    EXPECT_EQ(FreeCount(), 3u);
    EXPECT_EQ(poolObject.children().size(), 3u);
    for (const auto& copy : pool.poolList) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->parent(), &poolObject);
        EXPECT_FALSE(copy->activeSelf());
        auto* pooled = copy->GetComponent<PooledObject>();
        ASSERT_NE(pooled, nullptr);
        EXPECT_EQ(pooled->pool.get(), &pool);
        EXPECT_TRUE(pooled->isFree());
        // The copy woke already knowing its pool.
        EXPECT_EQ(copy->GetComponent<PoolWitness>()->poolAtAwake, &pool);
    }
}

TEST_F(ObjectPoolTest, InitializeBelowOneMakesNothing) {
    // The same pool is used for all three sizes, so one that made copies would also fail the sizes
    // after it.
    for (const int size : {0, -1, -100}) {
        pool.initialSize = size;
        pool.Initialize();
        EXPECT_TRUE(pool.poolList.empty()) << size;
        EXPECT_TRUE(poolObject.children().empty()) << size;
    }
}

TEST_F(ObjectPoolTest, GetObjectActivatesAndGrowsByOneWhenNoCopyIsFree) {
    pool.initialSize = 1;
    pool.Initialize();

    GameObject* first = pool.GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(first->GetComponent<PooledObject>()->isFree());
    // The stack is empty now, which forces the next GetObject to build a copy instead of reusing
    // one.
    EXPECT_EQ(FreeCount(), 0u);

    GameObject* grown = pool.GetObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_TRUE(grown->activeSelf());
    EXPECT_EQ(grown->parent(), &poolObject);
    EXPECT_EQ(pool.poolList.size(), 2u);
    EXPECT_EQ(FreeCount(), 0u);
}

TEST_F(ObjectPoolTest, ReturningTwiceLeavesTheCopyOnTheStackOnce) {
    // Initialize was not called, so this copy is made on demand.
    GameObject* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    pool.ReturnObject(*copy);
    pool.ReturnObject(*copy);

    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(FreeCount(), 1u);
    // A duplicate entry would hand the same copy out twice.
    EXPECT_EQ(pool.GetObject(), copy);
    // With the stack empty again the pool has to make a second copy. A leftover duplicate entry
    // would give `copy` here instead.
    GameObject* other = pool.GetObject();
    EXPECT_NE(other, copy);
    EXPECT_TRUE(copy->activeSelf());
}

TEST_F(ObjectPoolTest, ResetReturnsEveryActiveCopyAndLeavesFreeOnesAlone) {
    pool.initialSize = 4;
    pool.Initialize();
    std::vector<GameObject*> taken;
    taken.reserve(3);
    for (int i = 0; i < 3; ++i) taken.push_back(pool.GetObject());
    // Leaves a mix for Reset: one copy never taken, one taken and returned, two still out.
    pool.ReturnObject(*taken[0]);

    pool.Reset();

    EXPECT_EQ(pool.poolList.size(), 4u);
    // Four distinct pointers among four entries mean that each copy is on the stack exactly once,
    // including the two that were free already.
    std::set<GameObject*> free;
    for (const auto& ref : pool.instances) free.insert(ref.get());
    EXPECT_EQ(free.size(), 4u);
    EXPECT_EQ(FreeCount(), 4u);
    for (const auto& copy : pool.poolList) EXPECT_FALSE(copy->activeSelf());
}

TEST_F(ObjectPoolTest, BuilderCopiesKeepTheTemplateActivationStateUntilTaken) {
    // The template name is cleared so that the copies come from the builder.
    pool.sourceTemplate.clear();
    pool.sourceBuilder = [](GameObject* parent) -> GameObject& {
        GameObject& hidden = CreateGameObject("Hidden", parent);
        // Deactivated before the witness is added, so Awake does not run until the copy is
        // activated. By then the pool must already be linked.
        hidden.SetActive(false);
        hidden.AddComponent<PoolWitness>();
        return hidden;
    };

    GameObject* made = pool.CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(made->parent(), &poolObject);
    EXPECT_EQ(pool.poolList.size(), 1u);
    // CreateInstance records the copy but does not put it on the free stack; GetObject below thus
    // builds another one.
    EXPECT_EQ(FreeCount(), 0u);

    GameObject* taken = pool.GetObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->activeSelf());
    EXPECT_EQ(taken->GetComponent<PoolWitness>()->poolAtAwake, &pool);
}

TEST_F(ObjectPoolTest, IgnoresObjectsItDidNotMake) {
    // The log output is muted for this test, and the previous sink is put back at the end so that
    // later tests log as before.
    const auto previousSink = Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    GameObject& otherPoolObject = CreateGameObject("OtherPool");
    ObjectPool& other = otherPoolObject.AddComponent<ObjectPool>();
    other.sourceTemplate = "Candy";
    // This copy does carry a PooledObject, but one that points to the other pool, while `stray`
    // has none at all. Both must be left active and off this pool's stack.
    GameObject* foreignCopy = other.GetObject();
    GameObject& stray = CreateGameObject("Stray");

    pool.ReturnObject(*foreignCopy);
    pool.ReturnObject(stray);

    EXPECT_TRUE(foreignCopy->activeSelf());
    EXPECT_TRUE(stray.activeSelf());
    EXPECT_EQ(FreeCount(), 0u);
    Engine::Log::SetSink(previousSink);
}

TEST_F(ObjectPoolTest, SkipsAFreeCopyThatWasDestroyed) {
    pool.initialSize = 1;
    pool.Initialize();
    Engine::Destroy(*pool.poolList.front());
    // Destruction is completed by the step, after which the entry on the free stack no longer
    // refers to a live object.
    host.Step();

    GameObject* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    // The entry of the destroyed copy stays in the list, so the replacement makes it two.
    EXPECT_EQ(pool.poolList.size(), 2u);
}

TEST_F(ObjectPoolTest, MissingTemplateGivesNoObject) {
    const auto previousSink = Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    pool.sourceTemplate = "NoSuchTemplate";
    pool.initialSize = 2;
    pool.Initialize();
    // A copy that cannot be made gives null, and neither call may leave an empty entry in the
    // list.
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(pool.poolList.empty());
    Engine::Log::SetSink(previousSink);
}

// A level laid out afresh must put the same copies on the same cells as the first time.
TEST_F(ObjectPoolTest, AfterAResetCopiesGoOutInTheOrderOfAFreshPoolAndGrownOnesLast) {
    pool.initialSize = 3;
    pool.Initialize();
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 3; ++i) fresh.push_back(pool.GetObject());
    GameObject* grown = pool.GetObject();
    // Out of order back, one of them twice.
    pool.ReturnObject(*fresh[0]);
    // fresh[0] now lies on the stack before the others come back. If Reset merely added the rest
    // on top, it would go out last instead of first, so Reset has to restore the whole order.
    pool.ReturnObject(*fresh[0]);
    pool.Reset();
    ASSERT_EQ(FreeCount(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.GetObject(), fresh[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(pool.GetObject(), grown);
}

}  // namespace
}  // namespace Lumora::Core
