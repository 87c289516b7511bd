#pragma once

#include "core/Popup.h"

namespace Lumora::Game::Popups {

// The popup of a won level.
class WinPopup : public Core::Popup {
public:
    // Set when the player leaves a won level for the map; the map's start popup offer reads and clears it.
    static inline bool fromLevelComplete = false;
};

}  // namespace Lumora::Game::Popups
