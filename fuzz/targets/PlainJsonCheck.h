#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/targets/FuzzTarget.h"
#include "game/common/PlainJson.h"

// The fast reader of plain JSON must build what the general parser builds, or decline.
namespace Lumora::Fuzz {

// Equal values of equal kinds all the way down: 1, 1u and 1.0 compare equal as JSON but are not the
// same document to a reader that asks for the kind.
inline bool SameJsonDocument(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key() || !SameJsonDocument(it.value(), other.value())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameJsonDocument(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

inline void RequirePlainJsonAgrees(std::string_view text) {
    const std::optional<nlohmann::json> plain = Game::Common::ParsePlainJson(text);
    if (!plain) return;
    nlohmann::json general;
    try {
        general = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        Require(false, "the plain reader accepts only what the general parser accepts");
    }
    Require(SameJsonDocument(*plain, general), "the plain reader builds the general parser's document");
}

}  // namespace Lumora::Fuzz
