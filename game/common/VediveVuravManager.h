#pragma once

#include <string_view>

#include "game/common/GameConfiguration.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

class CoinsSystem;
class LivesSystem;

// The game manager: one object that outlives every scene and carries the configuration, the lives
// countdown and the coin wallet. A later copy destroys itself and leaves the first in charge.
class VediveVuravManager : public Engine::Behaviour {
public:
    // Template that builds the manager's object with its lives and coins behaviours.
    static constexpr std::string_view TemplateName = "VediveVuravManager";

    static inline VediveVuravManager* instance = nullptr;

    // The progress reset of the settings: only level 1 open, no stars on the first levels. Scores,
    // coins, lives and boosters stay.
    void ResetProgress();

    GameConfiguration gameConfig;
    // False when the configuration could not be loaded; gameConfig then holds the record's defaults.
    bool gameConfigLoaded = false;
    LivesSystem* livesSystem = nullptr;
    CoinsSystem* coinsSystem = nullptr;
    // Not stored: the level last started from the start popup.
    int lastSelectedLevel = 0;
    // Not stored: the level just won was the newest one.
    bool unlockedNextLevel = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadConfiguration();
    void WriteFirstRunDefaults() const;
};

}  // namespace Lumora::Game::Common
