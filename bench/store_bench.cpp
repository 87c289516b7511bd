#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Store.h"
#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using Lumora::Engine::Store;
using Lumora::Platform::SqliteStore;
using Lumora::StoreTests::TempDir;

// A store file in the temporary folder ($TMPDIR) holding about as many keys as a long-played game.
class InstalledStore {
public:
    InstalledStore() : store_(SqliteStore::Open(dir_.File("store.sqlite3"))) {
        for (int level = 1; level <= 150; ++level) {
            store_->SetInt("level_stars_" + std::to_string(level), 3);
            store_->SetInt("level_score_" + std::to_string(level), 12000 + level);
        }
        store_->SetInt("num_coins", 250);
        Store::Use(store_.get());
    }
    ~InstalledStore() { Store::Use(nullptr); }
    InstalledStore(const InstalledStore&) = delete;
    InstalledStore& operator=(const InstalledStore&) = delete;

    bool IsWritable() const { return store_->IsWritable(); }

private:
    TempDir dir_;
    std::unique_ptr<SqliteStore> store_;
};

void BM_StoreGetIntHit(benchmark::State& state) {
    const InstalledStore installed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Store::GetInt("num_coins"));
    }
}
BENCHMARK(BM_StoreGetIntHit);

// Each write is committed and synced, so the figure is the disk's; the median of single writes is
// reported beside the mean because a write that triggers a log checkpoint costs several syncs.
void BM_StoreSetIntDurable(benchmark::State& state) {
    const InstalledStore installed;
    if (!installed.IsWritable()) {
        state.SkipWithError("no store file");
        return;
    }
    std::vector<double> micros;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Store::SetInt("num_coins", ++value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_StoreSetIntDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Another process holds the write lock the whole time: a write waits for a later retry instead of the
// lock, so the slowest call is what a frame can lose to the store.
void BM_StoreSetIntWhileLocked(benchmark::State& state) {
    TempDir dir;
    const auto store = SqliteStore::Open(dir.File("store.sqlite3"));
    store->SetInt("num_coins", 0);
    const Lumora::StoreTests::LockHolder holder(dir.File("store.sqlite3"));
    if (!holder.Holding()) {
        state.SkipWithError("no lock held");
        return;
    }
    double slowest = 0;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetInt("num_coins", ++value);
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["max_us"] = slowest;
}
BENCHMARK(BM_StoreSetIntWhileLocked)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5);

// The write-ahead log's largest size over a long run of single writes, in KiB.
void BM_StoreLogSize(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        const std::string file = dir.File("store.sqlite3");
        const auto store = SqliteStore::Open(file);
        std::uintmax_t largest = 0;
        for (int i = 0; i < 1000; ++i) {
            store->SetInt("level_score_" + std::to_string(i % 150), i);
            std::error_code error;
            largest = std::max(largest, std::filesystem::file_size(file + "-wal", error));
        }
        state.counters["log_peak_kib"] = static_cast<double>(largest) / 1024.0;
    }
}
BENCHMARK(BM_StoreLogSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
