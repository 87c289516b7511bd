#include <gtest/gtest.h>

#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"

namespace Lumora::Engine {
namespace {

TEST(StoreFacade, ForwardsToTheStoreInUseAndNullRestoresTheDefault) {
    MemoryStore installed;
    Store::Use(&installed);
    Store::SetInt("num_coins", 30);
    Store::SetString("name", "Ada");
    EXPECT_EQ(installed.GetInt("num_coins"), 30);
    EXPECT_EQ(Store::GetString("name"), "Ada");

    Store::Use(nullptr);
    EXPECT_NE(&Store::Current(), &installed);
    EXPECT_FALSE(Store::HasKey("num_coins"));
}

}  // namespace
}  // namespace Lumora::Engine
