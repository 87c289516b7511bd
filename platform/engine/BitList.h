#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {

// A growable list of bits that finds the next set one quickly: a run of clear bits costs one word
// test per 64 of them.
class BitList {
public:
    std::size_t size() const { return size_; }
    bool operator[](std::size_t index) const { return (words_[index / kBits] >> (index % kBits)) & 1U; }

    void PushBack(bool bit) {
        if (size_ % kBits == 0) words_.push_back(0);
        ++size_;
        Set(size_ - 1, bit);
    }
    void Set(std::size_t index, bool bit) {
        const std::uint64_t mask = std::uint64_t{1} << (index % kBits);
        std::uint64_t& word = words_[index / kBits];
        word = bit ? word | mask : word & ~mask;
    }
    // Keeps the first `size` bits (never more than there are).
    void Truncate(std::size_t size) {
        if (size >= size_) return;
        size_ = size;
        words_.resize((size_ + kBits - 1) / kBits);
        if (size_ % kBits != 0) words_.back() &= (std::uint64_t{1} << (size_ % kBits)) - 1;
    }

    // The first index from `from` below `end` (at most size()) whose bit is set, else `end`.
    std::size_t NextSet(std::size_t from, std::size_t end) const {
        if (from >= end) return end;
        std::size_t word = from / kBits;
        const std::size_t lastWord = (end - 1) / kBits;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % kBits));
        while (bits == 0) {
            if (word == lastWord) return end;
            bits = words_[++word];
        }
        const std::size_t found = word * kBits + static_cast<std::size_t>(std::countr_zero(bits));
        return found < end ? found : end;
    }
    bool Any() const { return NextSet(0, size_) < size_; }

private:
    static constexpr std::size_t kBits = 64;

    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

}  // namespace Lumora::Engine
