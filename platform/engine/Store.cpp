#include "platform/engine/Store.h"

#include <utility>
#include <vector>

#include "platform/engine/MemoryStore.h"

namespace Lumora::Engine {

namespace {

KeyValueStore& DefaultStore() {
    static MemoryStore store;
    return store;
}

KeyValueStore* current = nullptr;

struct PersistingListeners {
    std::vector<std::pair<int, std::function<void(bool)>>> entries;
    int nextId = 1;
    bool lastTold = true;
};

PersistingListeners& Listeners() {
    static PersistingListeners listeners;
    return listeners;
}

void TellPersisting() {
    PersistingListeners& listeners = Listeners();
    const bool persisting = Store::IsPersisting();
    if (persisting == listeners.lastTold) return;
    listeners.lastTold = persisting;
    // A copy, so a listener may remove itself.
    const auto entries = listeners.entries;
    for (const auto& [id, listener] : entries) listener(persisting);
}

}  // namespace

void Store::Use(KeyValueStore* store) {
    // The store in use before may be gone already, so it is not touched; its observer ignores it.
    current = store;
    if (store) {
        store->SetPersistingObserver([store] {
            if (store == current) TellPersisting();
        });
    }
    TellPersisting();
}

int Store::AddPersistingListener(std::function<void(bool persisting)> listener) {
    PersistingListeners& listeners = Listeners();
    listeners.entries.emplace_back(listeners.nextId, std::move(listener));
    return listeners.nextId++;
}

void Store::RemovePersistingListener(int id) {
    std::erase_if(Listeners().entries, [id](const auto& entry) { return entry.first == id; });
}

KeyValueStore& Store::Current() {
    return current ? *current : DefaultStore();
}

Store::Batch::Batch() : store_(Current()) {
    store_.BeginBatch();
}

Store::Batch::~Batch() {
    // A failure is already in the log; a scope's end has no one to tell.
    if (open_) static_cast<void>(store_.CommitBatch());
}

bool Store::Batch::Commit() {
    if (open_) {
        open_ = false;
        kept_ = store_.CommitBatch();
    }
    return kept_;
}

}  // namespace Lumora::Engine
