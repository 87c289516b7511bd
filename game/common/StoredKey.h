#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/DateTime.h"

namespace Lumora::Game::Common {

// One key of the player's progress with its stored form. Each access reads or writes the store at
// once; nothing is cached. A value that cannot be read in its form reads like an absent key.

struct IntKey {
    std::string name;
    int whenAbsent = 0;

    int Get() const;
    void Set(int value) const;
    // Saturates instead of wrapping.
    void Add(int delta) const;
    bool Exists() const;
    void Delete() const;
};

struct StringKey {
    std::string name;

    // Empty when absent.
    std::string Get() const;
    void Set(std::string_view value) const;
    bool Exists() const;
    void Delete() const;
};

// "true" / "false".
struct FlagKey {
    std::string name;
    bool whenAbsent = false;

    bool Get() const;
    void Set(bool value) const;
    bool Exists() const;
    void Delete() const;
};

// A local moment in one of the stored moment forms; Get gives nothing when absent or unreadable.
struct MomentKey {
    enum class Form { MarkedTicks, Ticks, Date };

    std::string name;
    Form form = Form::MarkedTicks;

    std::optional<Engine::DateTime> Get() const;
    // A date key keeps the start of the local day of `local`.
    void Set(Engine::DateTime local) const;
    bool Exists() const;
    void Delete() const;
};

}  // namespace Lumora::Game::Common
