/*
 * Gives each Object a slot in a process-wide table and takes it back on destruction, which is what
 * lets a stale handle be recognised. Freed slots are reused, the latest first, and their raised
 * generation tells the new occupant from the old.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace Lumora::Engine {

namespace Detail {
// Starts with a count of 0, so Resolve returns null until the first object is made.
constinit HandleSlots handleSlots;
}  // namespace Detail

namespace {

using Slot = Detail::HandleSlot;

struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& table = Table();
    std::uint32_t index = 0;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Growing may move the array, so pointer and count are published again; reusing a freed
        // slot changes neither.
        Detail::handleSlots = {table.slots.data(), static_cast<std::uint32_t>(table.slots.size())};
    }
    table.slots[index].object = this;
    handle_ = {index, table.slots[index].generation};
}

Object::~Object() {
    HandleTable& table = Table();
    Slot& slot = table.slots[handle_.index];
    slot.object = nullptr;
    // A handle {5, 1} stops matching once slot 5 reaches generation 2.
    ++slot.generation;
    table.freeSlots.push_back(handle_.index);
}

std::size_t Object::LiveCount() {
    const HandleTable& table = Table();
    // Slot 0 is never handed out.
    return table.slots.size() - 1 - table.freeSlots.size();
}

}  // namespace Lumora::Engine
