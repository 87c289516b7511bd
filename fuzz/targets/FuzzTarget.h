#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// What every fuzz target shares. A target body takes raw bytes, never crashes on them and throws
// FuzzFailure when the code under test breaks one of its promises; libFuzzer reports that as a crash
// and the corpus test as a failed expectation, so both run the very same body.
namespace Lumora::Fuzz {

// How the code under test took the input: corpus files named "good-..." must be accepted and
// "bad-..." rejected with a clear error.
enum class FuzzOutcome { Accepted, Rejected };

class FuzzFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void Require(bool holds, std::string_view promise) {
    if (!holds) throw FuzzFailure(std::string(promise));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

using FuzzBody = FuzzOutcome (*)(const std::uint8_t* data, std::size_t size);

}  // namespace Lumora::Fuzz
