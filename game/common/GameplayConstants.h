#pragma once

namespace Lumora::Game::Common {

// Timings of play, in seconds of game time.
struct GameplayConstants {
    // Idle time before a possible move is shown.
    static constexpr double TimeBetweenRandomMatchSuggestions = 5.0;
    // The end-of-level award: between two converted moves, and between two award explosions.
    static constexpr double TimeBetweenRewardedCandiesCreation = 0.5;
    static constexpr double TimeBetweenRewardedCandiesExplosion = 1.0;
    // From the end of a level to its result popup.
    static constexpr double EndGamePopupDelay = 0.75;
};

}  // namespace Lumora::Game::Common
