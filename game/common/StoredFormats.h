#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/DateTime.h"

// Text forms of the moments and flags kept in the key-value store. Every reader accepts what the
// matching writer produced and answers nothing for any other text, so a corrupt value never throws.
namespace Lumora::Game::Common::StoredFormats {

// Marked tick text: a negative decimal int64 with bit 63 set (local-time marker), bit 62 clear and
// bits 0-61 holding the moment in UTC ticks. Takes and gives local time; the clock's current UTC
// offset converts both ways, so a change of time zone in between keeps the moment.
std::string WriteMarkedTickText(Engine::DateTime local);
// Also reads an unmarked value (plain local ticks) and one marked as UTC (bit 62).
std::optional<Engine::DateTime> ParseMarkedTickText(std::string_view text);

// Date text: "MM/dd/yyyy HH:mm:ss" with Latin digits, whatever the device's language.
std::string WriteDateText(Engine::DateTime local);
// The start of the local day `local` falls in, as date text.
std::string WriteDayText(Engine::DateTime local);
// Single-digit fields and a missing time part ("12/17/2026") are accepted; blanks around it too.
std::optional<Engine::DateTime> ParseDateText(std::string_view text);

// Tick text: unsigned local ticks in decimal.
std::string WriteTickText(Engine::DateTime local);
std::optional<Engine::DateTime> ParseTickText(std::string_view text);

// Flag text: "true" or "false". Reading ignores case and surrounding blanks.
std::string_view WriteFlagText(bool value);
std::optional<bool> ParseFlagText(std::string_view text);

}  // namespace Lumora::Game::Common::StoredFormats
