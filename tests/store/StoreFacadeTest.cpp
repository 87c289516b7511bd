/*
 * Checks that the static Store calls reach whichever store was last given to Store::Use, and that
 * a batch stays with the store it began on. The installed stores live on each test's stack while
 * the choice of store is shared, so each test calls Store::Use(nullptr) before it ends; otherwise
 * later calls would go to a destroyed object.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
    // The default is a separate object that did not receive the value set above.
    EXPECT_FALSE(Store::HasKey("num_coins"));
}

// Counts the batch calls it sees.
class CountingStore final : public KeyValueStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        return values.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { values.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return values.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { values.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    void DeleteKey(std::string_view key) override { values.DeleteKey(key); }
    void DeleteAll() override { values.DeleteAll(); }
    void Save() override {}
    void BeginBatch() override { ++begun; }
    bool CommitBatch() override {
        ++committed;
        return keeps;
    }

    MemoryStore values;
    int begun = 0;
    int committed = 0;
    // What CommitBatch reports; false plays a store that could not keep the batch.
    bool keeps = true;
};

TEST(StoreFacade, ABatchCommitsOnceOnTheStoreItBeganOnAndPassesOnAFailure) {
    CountingStore first;
    CountingStore second;
    Store::Use(&first);
    {
        const Store::Batch batch;
        Store::SetInt("next_level", 4);
        // The store in use may change inside the scope; the batch still ends where it began.
        Store::Use(&second);
    }
    // No Commit was called, so the one commit counted here comes from the batch's destructor.
    EXPECT_EQ(first.begun, 1);
    EXPECT_EQ(first.committed, 1);
    EXPECT_EQ(second.committed, 0);

    second.keeps = false;
    {
        Store::Batch batch;
        EXPECT_FALSE(batch.Commit());
        // The second call repeats the first answer without asking the store again, and the
        // destructor does not commit either: three chances, yet `committed` goes from 0 to 1.
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(second.committed, 1);
    Store::Use(nullptr);
}

}  // namespace
}  // namespace Lumora::Engine
