#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// One level on the map: current, played (with its stars) or locked, read from the store when it
// first runs. A tap on an open level opens its start popup, or the lives shop when no life is left.
class LevelButton : public Engine::Behaviour {
public:
    // The last button that started.
    static inline Engine::Ref<LevelButton> instance;
    // The level of the last button tapped (or of the start popup the map opened): the level scene's title.
    static inline int levelNum = 0;

    int numLevel = 0;
    std::string currentButtonSprite = "UI/LevelButtonCurrent";
    std::string playedButtonSprite = "UI/LevelButtonPlayed";
    std::string lockedButtonSprite = "UI/LevelButtonLocked";
    std::string yellowStarSprite = "UI/Star";
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Text> numLevelTextBlue;
    Engine::Ref<Engine::Text> numLevelTextPink;
    Engine::Ref<Engine::GameObject> star1, star2, star3;
    Engine::Ref<Engine::GameObject> shineAnimation;

    void OnButtonPressed();

    bool isLocked() const;

protected:
    void Start() override;
};

}  // namespace Lumora::Game::UI
