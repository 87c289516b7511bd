#pragma once

#include "platform/engine/ListenerList.h"

namespace Lumora::Game::Common {

using Engine::ListenerList;

}  // namespace Lumora::Game::Common
