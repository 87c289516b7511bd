/*
 * Runs one set of expectations against the in-memory store, the SQLite store, and an SQLite store
 * closed and opened again between writing and reading. The fixture makes the store in SetUp; tests
 * write through Writing(), then take Reading() once and check what it holds. TearDown also fails a
 * test during which an error was logged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::StoreTests {
namespace {

using Engine::KeyValueStore;
using namespace std::string_literals;

enum class Backend { Memory, Sqlite, SqliteReopened };

// Every case writes through one instance and reads through Reading(); for SqliteReopened that is a new
// instance over the same file, so the same expectations check persistence too.
class KeyValueStoreSemantics : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store_ = Make(); }
    // A refused write still reads back from memory, so only the log shows it.
    void TearDown() override { EXPECT_TRUE(log_.Lines(Engine::LogLevel::Error).empty()); }

    KeyValueStore& Writing() { return *store_; }
    // For SqliteReopened each call destroys the current store, so references taken earlier from
    // Writing() or Reading() dangle afterwards. Call it once, after the last write.
    const KeyValueStore& Reading() {
        if (GetParam() == Backend::SqliteReopened) {
            // Closes the old instance before the new one opens the file. Assigning Make() directly
            // would open the second while the first still held it.
            store_.reset();
            store_ = Make();
        }
        return *store_;
    }

private:
    std::unique_ptr<KeyValueStore> Make() {
        if (GetParam() == Backend::Memory) {
            return std::make_unique<Engine::MemoryStore>();
        }
        // The path is the same on every call within a test, which is how a reopened store finds
        // what the previous instance wrote.
        auto store = Platform::SqliteStore::Open(dir_.File("store.sqlite3"));
        EXPECT_TRUE(store->IsWritable());
        return store;
    }

    // Members are destroyed in reverse order, so the store goes first, while its directory and the
    // log capture still exist.
    LogCapture log_;
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreSemantics, AbsentKeysReadAsTheDefault) {
    const KeyValueStore& store = Reading();
    EXPECT_FALSE(store.HasKey("num_coins"));
    EXPECT_EQ(store.GetInt("num_coins"), 0);
    EXPECT_EQ(store.GetInt("num_coins", 7), 7);
    EXPECT_EQ(store.GetString("next_life_time"), "");
    EXPECT_EQ(store.GetString("next_life_time", "fallback"), "fallback");
}

TEST_P(KeyValueStoreSemantics, ValuesReadBackAsWrittenAndOnlyAsTheirOwnKind) {
    struct Entry {
        std::string key;
        std::variant<int, std::string> value;
    };
    // The s suffix keeps embedded null bytes: "a\0b"s is three characters long, while a plain
    // literal would stop at "a" and collide with the entry before it. The int limits would expose
    // a value narrowed on its way through the store.
    const std::vector<Entry> entries = {
        {"num_coins", 250},
        {"zero", 0},
        {"highest", INT_MAX},
        {"lowest", INT_MIN},
        {"numeric_text", "12"s},
        {"present_but_empty", ""s},
        {"", "under the empty key"s},
        {"ключ 🍬", "значение ✨"s},
        {"a", "plain a"s},
        {"a\0b"s, "not the same key as a"s},
        {"binary", "\0\xff\x01"s},
    };
    // All entries are written before any is read, so a key that overwrote another would show up as
    // a wrong value.
    for (const Entry& entry : entries) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            Writing().SetInt(entry.key, *number);
        } else {
            Writing().SetString(entry.key, std::get<std::string>(entry.value));
        }
    }

    const KeyValueStore& store = Reading();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(testing::Message() << "key \"" << entry.key << "\"");
        EXPECT_TRUE(store.HasKey(entry.key));
        if (const int* number = std::get_if<int>(&entry.value)) {
            EXPECT_EQ(store.GetInt(entry.key, -1), *number);
            // Kinds are not converted: 250 read as a string gives "default", and the text "12"
            // read as an int gives -1, not 12.
            EXPECT_EQ(store.GetString(entry.key, "default"), "default");
        } else {
            EXPECT_EQ(store.GetString(entry.key, "default"), std::get<std::string>(entry.value));
            EXPECT_EQ(store.GetInt(entry.key, -1), -1);
        }
    }
}

TEST_P(KeyValueStoreSemantics, LastWriteWinsAndMayChangeTheKind) {
    Writing().SetInt("count", 1);
    Writing().SetInt("count", 2);
    Writing().SetString("became_int", "text");
    Writing().SetInt("became_int", 3);
    Writing().SetInt("became_text", 4);
    Writing().SetString("became_text", "four");

    const KeyValueStore& store = Reading();
    EXPECT_EQ(store.GetInt("count"), 2);
    EXPECT_EQ(store.GetInt("became_int"), 3);
    // The int must replace the text, not sit beside it: a leftover "text" would be returned here
    // instead of "none".
    EXPECT_EQ(store.GetString("became_int", "none"), "none");
    EXPECT_EQ(store.GetString("became_text"), "four");
    EXPECT_EQ(store.GetInt("became_text", -1), -1);
}

TEST_P(KeyValueStoreSemantics, DeleteKeyRemovesOnlyThatKey) {
    Writing().SetInt("level_stars_1", 3);
    Writing().SetString("next_life_time", "-8584");
    Writing().DeleteKey("level_stars_1");
    // Deleting an absent key must be harmless, and TearDown checks that it logs no error.
    Writing().DeleteKey("never_written");

    const KeyValueStore& store = Reading();
    EXPECT_FALSE(store.HasKey("level_stars_1"));
    EXPECT_EQ(store.GetInt("level_stars_1", 9), 9);
    EXPECT_EQ(store.GetString("next_life_time"), "-8584");
}

TEST_P(KeyValueStoreSemantics, DeleteAllEmptiesTheStoreWhichStaysWritable) {
    Writing().SetInt("num_lives", 5);
    Writing().SetString("name", "Ada");
    Writing().DeleteAll();
    // Written after DeleteAll to show that the store still takes writes and that the clearing does
    // not reach later ones.
    Writing().SetInt("after", 1);

    const KeyValueStore& store = Reading();
    EXPECT_FALSE(store.HasKey("num_lives"));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST_P(KeyValueStoreSemantics, BatchedWritesReadBackAtOnceAndAreKeptWhenTheOuterBatchCommits) {
    Writing().SetInt("next_level", 3);
    Writing().BeginBatch();
    Writing().SetInt("next_level", 4);
    // A nested batch: the first CommitBatch ends this inner one, and the outer stays open until
    // the second. The reads between the two commits must already see 4 and 2, though the outer
    // batch is not yet committed.
    Writing().BeginBatch();
    Writing().SetInt("level_stars_3", 2);
    Writing().DeleteKey("never_written");
    EXPECT_TRUE(Writing().CommitBatch());
    EXPECT_EQ(Writing().GetInt("next_level"), 4);
    EXPECT_EQ(Writing().GetInt("level_stars_3"), 2);
    Writing().SetString("next_life_time", "-8584");
    EXPECT_TRUE(Writing().CommitBatch());
    // A plain write after the outer commit must be kept too, outside any batch.
    Writing().SetInt("after", 1);

    const KeyValueStore& store = Reading();
    EXPECT_EQ(store.GetInt("next_level"), 4);
    EXPECT_EQ(store.GetInt("level_stars_3"), 2);
    EXPECT_EQ(store.GetString("next_life_time"), "-8584");
    EXPECT_EQ(store.GetInt("after"), 1);
}

// The lambda's text becomes the last part of each test name, as in
// Backends/KeyValueStoreSemantics.DeleteKeyRemovesOnlyThatKey/Sqlite, so names must be unique and
// valid in a test name.
INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreSemantics,
                         testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened),
                         [](const testing::TestParamInfo<Backend>& info) {
                             switch (info.param) {
                                 case Backend::Memory:
                                     return "Memory";
                                 case Backend::Sqlite:
                                     return "Sqlite";
                                 case Backend::SqliteReopened:
                                     return "SqliteReopened";
                             }
                             return "Unknown";
                         });

}  // namespace
}  // namespace Lumora::StoreTests
