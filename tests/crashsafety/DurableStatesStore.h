#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/MemoryStore.h"

namespace Lumora::CrashSafetyTests {

// A store that remembers every state its file could be found in after a crash: one after each write
// made outside a batch, one at each outermost commit. Nothing inside a batch is ever one of them.
class DurableStatesStore final : public Engine::KeyValueStore {
public:
    DurableStatesStore() : states_{live_} {}

    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return live_.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        live_.SetInt(key, value);
        Changed();
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return live_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        live_.SetString(key, value);
        Changed();
    }
    bool HasKey(std::string_view key) const override { return live_.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        live_.DeleteKey(key);
        Changed();
    }
    void DeleteAll() override {
        live_.DeleteAll();
        Changed();
    }
    void Save() override {}
    void BeginBatch() override { ++batchDepth_; }
    bool CommitBatch() override {
        if (batchDepth_ > 0 && --batchDepth_ == 0) states_.push_back(live_);
        return true;
    }

    // Oldest first; the first is the empty store, the last the current one once no batch is open.
    const std::vector<Engine::MemoryStore>& states() const { return states_; }
    // Forgets the states so far; the current one becomes the first.
    void ForgetStates() { states_.assign(1, live_); }

private:
    void Changed() {
        if (batchDepth_ == 0) states_.push_back(live_);
    }

    Engine::MemoryStore live_;
    std::vector<Engine::MemoryStore> states_;
    int batchDepth_ = 0;
};

}  // namespace Lumora::CrashSafetyTests
