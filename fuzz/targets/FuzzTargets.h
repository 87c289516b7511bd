#pragma once

#include <array>
#include <string_view>

#include "fuzz/targets/FuzzTarget.h"
#include "fuzz/targets/InputScriptTarget.h"
#include "fuzz/targets/MovesTarget.h"
#include "fuzz/targets/RecordLoaderTargets.h"
#include "fuzz/targets/ReplayTarget.h"
#include "fuzz/targets/StoreFileTarget.h"
#include "fuzz/targets/StoredFormatsTarget.h"

// Every fuzz target by name. The name is also its corpus folder (fuzz/corpus/<name>) and, with
// "fuzz-" before it, its libFuzzer program. A new target adds a line here and one in
// fuzz/CMakeLists.txt.
namespace Lumora::Fuzz {

struct FuzzTargetEntry {
    std::string_view name;
    FuzzBody body;
};

inline constexpr std::array kFuzzTargets = {
    FuzzTargetEntry{"level", FuzzLevel},
    FuzzTargetEntry{"config", FuzzConfig},
    FuzzTargetEntry{"stored-formats", FuzzStoredFormats},
    FuzzTargetEntry{"input-script", FuzzInputScript},
    FuzzTargetEntry{"store-file", FuzzStoreFile},
    FuzzTargetEntry{"moves", FuzzMoves},
    FuzzTargetEntry{"replay", FuzzReplay},
};

// Null when no target has the name.
constexpr FuzzBody FindFuzzTarget(std::string_view name) {
    for (const FuzzTargetEntry& target : kFuzzTargets) {
        if (target.name == name) return target.body;
    }
    return nullptr;
}

}  // namespace Lumora::Fuzz
