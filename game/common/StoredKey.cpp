/*
 * Gives typed access to named store keys. Numbers and strings go straight to Store, while flags
 * and moments are turned into text and back by StoredFormats. A key object holds only the name and
 * how to read the value, so two objects with the same name share one stored value and must agree
 * on its type and form.
 */
#include "game/common/StoredKey.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/common/StoredFormats.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Common {

using Engine::Store;

int IntKey::Get() const {
    return Store::GetInt(name, whenAbsent);
}
void IntKey::Set(int value) const {
    Store::SetInt(name, value);
}
// The sum is taken in 64 bits, where two ints cannot overflow, and then clamped: 2147483600 plus
// 100 stores 2147483647. An absent key counts from whenAbsent.
void IntKey::Add(int delta) const {
    const std::int64_t sum = std::int64_t{Get()} + delta;
    Set(static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}
bool IntKey::Exists() const {
    return Store::HasKey(name);
}
void IntKey::Delete() const {
    Store::DeleteKey(name);
}

std::string StringKey::Get() const {
    return Store::GetString(name);
}
void StringKey::Set(std::string_view value) const {
    Store::SetString(name, value);
}
bool StringKey::Exists() const {
    return Store::HasKey(name);
}
void StringKey::Delete() const {
    Store::DeleteKey(name);
}

bool FlagKey::Get() const {
    if (!Store::HasKey(name)) return whenAbsent;
    // Damaged text falls back to whenAbsent, not to false, so a flag that defaults to on stays on.
    return StoredFormats::ParseFlagText(Store::GetString(name)).value_or(whenAbsent);
}
void FlagKey::Set(bool value) const {
    Store::SetString(name, StoredFormats::WriteFlagText(value));
}
bool FlagKey::Exists() const {
    return Store::HasKey(name);
}
void FlagKey::Delete() const {
    Store::DeleteKey(name);
}

std::optional<Engine::DateTime> MomentKey::Get() const {
    if (!Store::HasKey(name)) return std::nullopt;
    const std::string text = Store::GetString(name);
    switch (form) {
        case Form::MarkedTicks:
            return StoredFormats::ParseMarkedTickText(text);
        case Form::Ticks:
            return StoredFormats::ParseTickText(text);
        case Form::Date:
            return StoredFormats::ParseDateText(text);
    }
    return std::nullopt;
}

void MomentKey::Set(Engine::DateTime local) const {
    switch (form) {
        case Form::MarkedTicks:
            Store::SetString(name, StoredFormats::WriteMarkedTickText(local));
            return;
        case Form::Ticks:
            Store::SetString(name, StoredFormats::WriteTickText(local));
            return;
        case Form::Date:
            // The time of day is lost here: 12/17/2026 15:30 is stored as 12/17/2026 00:00:00.
            Store::SetString(name, StoredFormats::WriteDayText(local));
            return;
    }
}

bool MomentKey::Exists() const {
    return Store::HasKey(name);
}
void MomentKey::Delete() const {
    Store::DeleteKey(name);
}

}  // namespace Lumora::Game::Common
