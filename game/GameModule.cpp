#include "game/GameModule.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/common/BoardTemplates.h"
#include "game/common/FlyingEffect.h"
#include "game/common/GameManagerTemplates.h"
#include "game/common/Level.h"
#include "game/popups/MapPopupTemplates.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/scenes/SplashIntroScene.h"
#include "game/ui/InGameBg.h"
#include "game/ui/LevelButton.h"
#include "platform/engine/Resources.h"

namespace Lumora::Game {

bool ChooseLevel(const std::string& level, std::string& error) {
    int number = 0;
    std::string file;
    if (!level.empty() &&
        std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        number = std::stoi(level);
        if (!Engine::Resources::Exists(Common::Level::ResourcePath(number))) {
            error = "there is no level " + level;
            return false;
        }
    } else {
        std::ifstream in(level, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in) {
            error = "the file cannot be read";
            return false;
        }
        auto loaded = Common::Level::FromJsonText(text.str(), level);
        if (!loaded) {
            error = loaded.Error();
            return false;
        }
        number = loaded.Value().id;
        file = level;
    }
    // As if picked on the map.
    UI::LevelButton::levelNum = number;
    Scenes::GameScene::chosenLevelFile = file;
    return true;
}

void RegisterGameModule(Engine::Engine& engine) {
    Common::RegisterBoardTemplates(engine);
    Common::RegisterFlyingEffect(engine);
    Common::RegisterGameManagerTemplates(engine);
    Popups::RegisterRegenLevelPopup(engine);
    Popups::RegisterMapPopups(engine);
    Scenes::RegisterLevelScene(engine);
    Popups::RegisterSettingsPopup(engine);
    Scenes::RegisterSplashIntroScene(engine);
    Scenes::RegisterHomeScene(engine);
    Popups::RegisterPlayPopups(engine);
    Scenes::RegisterGameScene(engine);
    UI::RegisterInGameBg(engine);
    // Once per program: a level scene has one backdrop however often the modules are registered.
    static bool backdropAdded = false;
    if (!backdropAdded) {
        backdropAdded = true;
        Scenes::AddLevelScenePart(
            [](Scenes::GameScene&, Engine::GameObject&) { Engine::Instantiate(UI::kInGameBgTemplate); });
    }
}

}  // namespace Lumora::Game
