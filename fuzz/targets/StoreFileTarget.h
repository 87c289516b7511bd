#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/targets/FuzzScratch.h"
#include "fuzz/targets/FuzzTarget.h"
#include "platform/store/SqliteStore.h"

// The player's store file: whatever bytes lie in it, the store opens on it or moves it aside intact
// and starts fresh; either way it then keeps a write across a reopen.
namespace Lumora::Fuzz {

namespace StoreFileDetail {

namespace fs = std::filesystem;

constexpr std::string_view kFileName = "store.sqlite3";
constexpr std::string_view kMovedPrefix = "store.sqlite3.corrupt-";

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main file that was moved aside (its companions end in "-wal", "-shm" or "-journal").
inline std::optional<fs::path> MovedAsideFile(const fs::path& folder) {
    std::optional<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kMovedPrefix) || name.ends_with("-wal") || name.ends_with("-shm") ||
            name.ends_with("-journal")) {
            continue;
        }
        Require(!found.has_value(), "one bad file is moved aside once");
        found = entry.path();
    }
    return found;
}

}  // namespace StoreFileDetail

inline FuzzOutcome FuzzStoreFile(const std::uint8_t* data, std::size_t size) {
    using namespace StoreFileDetail;
    using Platform::SqliteStore;
    const QuietLog quiet;
    const ScratchFolder folder("lumora-fuzz-store");
    const fs::path file = folder.Path() / kFileName;
    const std::string_view bytes = AsText(data, size);
    WriteBytes(file, bytes);

    constexpr std::string_view kProbeKey = "fuzz_probe";
    constexpr int kProbeValue = 7;
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file.string());
    const std::optional<fs::path> movedAside = MovedAsideFile(folder.Path());
    if (!store->IsWritable()) {
        // A file that is not proven damaged (a newer format, say) is only read, and kept as it was.
        Require(!movedAside, "a file the store cannot write is not moved aside");
        store->SetInt(kProbeKey, kProbeValue);
        Require(!store->IsPersisting() && store->HasUnsavedWrites(), "a write it cannot keep says so");
        store.reset();
        Require(ReadBytes(file) == bytes, "a file the store cannot write keeps its bytes");
        return FuzzOutcome::Rejected;
    }
    if (movedAside) Require(ReadBytes(*movedAside) == bytes, "a file moved aside keeps its bytes");
    store->SetInt(kProbeKey, kProbeValue);
    store.reset();

    store = SqliteStore::Open(file.string());
    Require(store->IsWritable() && store->GetInt(kProbeKey) == kProbeValue, "a write survives a reopen");
    Require(MovedAsideFile(folder.Path()) == movedAside, "a file the store wrote opens again");
    return movedAside ? FuzzOutcome::Rejected : FuzzOutcome::Accepted;
}

}  // namespace Lumora::Fuzz
