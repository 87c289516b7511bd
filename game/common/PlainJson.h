#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Lumora::Game::Common {

// Reads the plain JSON that level and configuration files are made of several times faster than the
// general parser, into the very document that parser would build: ASCII text, strings whose escapes
// are the one-letter ones, numbers of up to 18 digits (or with a fraction or exponent), no more than
// kMaxPlainDepth arrays and objects deep. Anything else, every malformed text included, yields
// nothing: the general parser then reads it and words the error.
inline constexpr int kMaxPlainDepth = 64;
std::optional<nlohmann::json> ParsePlainJson(std::string_view text);

}  // namespace Lumora::Game::Common
