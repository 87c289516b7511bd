#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::Game::UI {

// The play screen's backdrop: a forest or a lake, by groups of ten levels, with the character pose
// that belongs there.
class InGameBg : public Engine::Behaviour {
public:
    enum class Scenery { Forest, Water };

    Engine::Ref<Engine::GameObject> forest_Bg;
    Engine::Ref<Engine::GameObject> water_Bg;
    Engine::Ref<Engine::GameObject> krishna_Forest;
    Engine::Ref<Engine::GameObject> krishna_Water;
    // The level's group of ten (level / 10), set for levels past the tenth.
    int myNum = 0;

    // Levels 1 to 10 play in the forest; after that odd groups of ten by the water, even ones in the forest.
    static Scenery SceneryFor(int levelNumber);

    // Shows the backdrop and pose of the level.
    void ShowFor(int levelNumber);

protected:
    void Start() override;
};

// The backdrop template the play screen places behind its board.
inline constexpr std::string_view kInGameBgTemplate = "Game/InGameBg";
void RegisterInGameBg(Engine::Engine& engine);

}  // namespace Lumora::Game::UI
