#pragma once

namespace Lumora::Game::Popups {

// Plugs the play and map popups' video rewards into the reward dispatcher: each reward goes to the
// popup the asking button sits on.
void RegisterRewardedVideoGrants();

}  // namespace Lumora::Game::Popups
