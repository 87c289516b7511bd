#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/KeyValueStore.h"

namespace Lumora::Engine {

// The game's entry point to persistent values: every call goes to the store the host installed with
// Use(). Until then (or after Use(nullptr)) a process-wide in-memory store answers. Main thread only.
class Store {
public:
    // Does not take ownership; the store must outlive its use here.
    static void Use(KeyValueStore* store);
    static KeyValueStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static void Save() { Current().Save(); }
    static bool IsPersisting() { return Current().IsPersisting(); }
    static int GetSavedInt(std::string_view key, int defaultValue = 0) {
        return Current().GetSavedInt(key, defaultValue);
    }
    static void RetryPendingWrites() { Current().RetryPendingWrites(); }

    // Told the new state whenever the store in use starts or stops persisting, a change of store by
    // Use() included. The id removes it again.
    static int AddPersistingListener(std::function<void(bool persisting)> listener);
    static void RemovePersistingListener(int id);

    // Makes the writes of its scope one change of the store in use when it began: after a crash either
    // all of them are kept or none. Commits when it ends unless Commit() ran first.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // False when the writes could not all be kept; the store has logged why. Later calls repeat
        // the answer.
        [[nodiscard]] bool Commit();

    private:
        KeyValueStore& store_;
        bool open_ = true;
        bool kept_ = true;
    };
};

}  // namespace Lumora::Engine
