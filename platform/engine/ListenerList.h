#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// Callbacks told about a change, removed by the id their Add returned. A callback may add or remove
// listeners while it is being called: a removed one is not called again, an added one only from the
// next Notify on.
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = int;

    Id Add(Callback callback) {
        const Id id = nextId_++;
        entries_.push_back({id, std::move(callback)});
        return id;
    }

    void Remove(Id id) {
        for (Entry& entry : entries_) {
            if (entry.id == id) entry.callback = nullptr;
        }
        if (notifying_ == 0) Compact();
    }

    void Notify(Args... args) {
        ++notifying_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied: the call may grow the list and move the entries.
            if (Callback callback = entries_[i].callback) callback(args...);
        }
        if (--notifying_ == 0) Compact();
    }

    std::size_t size() const {
        std::size_t live = 0;
        for (const Entry& entry : entries_) live += entry.callback ? 1 : 0;
        return live;
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.callback; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int notifying_ = 0;
};

}  // namespace Lumora::Engine
