#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fuzz/targets/FuzzTargets.h"

// One libFuzzer program per target: the build names the target in LUMORA_FUZZ_TARGET.
namespace {

constexpr Lumora::Fuzz::FuzzBody kBody = Lumora::Fuzz::FindFuzzTarget(LUMORA_FUZZ_TARGET);
static_assert(kBody != nullptr, "LUMORA_FUZZ_TARGET names no fuzz target");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        kBody(data, size);
    } catch (const std::exception& failure) {
        // Any escaping exception is a broken promise; aborting makes libFuzzer keep the input.
        std::fprintf(stderr, "fuzz-%s: %s\n", LUMORA_FUZZ_TARGET, failure.what());
        std::abort();
    }
    return 0;
}
