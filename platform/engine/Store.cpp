#include "platform/engine/Store.h"

#include "platform/engine/MemoryStore.h"

namespace Lumora::Engine {

namespace {

KeyValueStore& DefaultStore() {
    static MemoryStore store;
    return store;
}

KeyValueStore* current = nullptr;

}  // namespace

void Store::Use(KeyValueStore* store) {
    current = store;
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
