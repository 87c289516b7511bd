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

}  // namespace Lumora::Engine
