#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace Lumora::Core {

// A list that keeps its first N values in place and moves to the heap only when it grows past them:
// short lists made and dropped by the dozen (the pieces of a match) cost no allocation, and making one
// leaves the room it keeps for them untouched.
template <class T, std::size_t N>
requires std::is_trivially_copyable_v<T>
class InlineVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T* data() { return spilled() ? heap_.data() : std::launder(reinterpret_cast<T*>(inline_.data())); }
    const T* data() const {
        return spilled() ? heap_.data() : std::launder(reinterpret_cast<const T*>(inline_.data()));
    }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t index) { return data()[index]; }
    const T& operator[](std::size_t index) const { return data()[index]; }

    void push_back(const T& value) {
        if (size_ < N) {
            new (inline_.data() + size_ * sizeof(T)) T(value);
            ++size_;
            return;
        }
        if (size_ == N) heap_.assign(data(), data() + N);
        heap_.push_back(value);
        ++size_;
    }
    void reserve(std::size_t capacity) {
        if (capacity > N) heap_.reserve(capacity);
    }
    void clear() {
        heap_.clear();
        size_ = 0;
    }

private:
    bool spilled() const { return size_ > N; }

    alignas(T) std::array<std::byte, N * sizeof(T)> inline_;
    std::vector<T> heap_;
    std::size_t size_ = 0;
};

}  // namespace Lumora::Core
