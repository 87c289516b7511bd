/*
 * Checks that an effect taken from a pool goes back by itself about two seconds later. The
 * fixture's pool holds one copy, so each test can follow the same object through being taken,
 * timed out or returned early, and taken again.
 */
#include <gtest/gtest.h>

#include "core/AutoKillPooled.h"
#include "core/ObjectPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Core {
namespace {

using Engine::CreateGameObject;
using Engine::GameObject;

class AutoKillPooledTest : public ::testing::Test {
protected:
    AutoKillPooledTest() {
        pool.sourceBuilder = [](GameObject* parent) -> GameObject& {
            GameObject& fx = CreateGameObject("Explosion", parent);
            fx.AddComponent<AutoKillPooled>();
            return fx;
        };
        pool.initialSize = 1;
        pool.Initialize();
    }

    // Free means inactive and the only entry on the free stack, so a copy returned twice would
    // fail here too.
    bool IsFree(const GameObject& fx) const {
        return !fx.activeSelf() && pool.instances.size() == 1 && pool.instances.back().get() == &fx;
    }

    Platform::HeadlessHost host;
    // Declared after `host`, and so built after it.
    GameObject& poolObject = CreateGameObject("FxPool");
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
};

TEST_F(AutoKillPooledTest, ReturnsAfterAboutTwoSecondsEveryTimeItIsUsed) {
    for (int use = 0; use < 3; ++use) {
        GameObject* fx = pool.GetObject();
        ASSERT_NE(fx, nullptr);
        EXPECT_FLOAT_EQ(fx->GetComponent<AutoKillPooled>()->time, 2.0f);
        host.RunFor(1.9);
        EXPECT_TRUE(fx->activeSelf()) << "use " << use;
        host.RunFor(0.2);
        EXPECT_TRUE(IsFree(*fx)) << "use " << use;
        EXPECT_EQ(pool.poolList.size(), 1u);
    }
}

// The first use ran 1.5 s. Had its clock carried on, the copy would vanish 0.5 s into the second
// use; it must still be out after 1.0 s and gone after 2.1 s.
TEST_F(AutoKillPooledTest, ACopyReturnedEarlyStartsItsTimeAfreshWhenTakenAgain) {
    GameObject* fx = pool.GetObject();
    host.RunFor(1.5);
    pool.ReturnObject(*fx);

    ASSERT_EQ(pool.GetObject(), fx);
    host.RunFor(1.0);
    EXPECT_TRUE(fx->activeSelf());
    host.RunFor(1.1);
    EXPECT_TRUE(IsFree(*fx));
}

TEST_F(AutoKillPooledTest, AnObjectWithoutAPoolStaysOut) {
    GameObject& loose = CreateGameObject("Loose");
    loose.AddComponent<AutoKillPooled>();
    host.RunFor(3.0);
    EXPECT_TRUE(loose.activeSelf());
}

}  // namespace
}  // namespace Lumora::Core
