/*
 * Turns the level named on the command line into the choice the level scene reads, and registers
 * the game's templates and popups with an engine. The choice travels through two static members,
 * the level number and the level file, which ChooseLevel sets together and only once the level is
 * known to be usable.
 */
#include "game/GameModule.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/FileUtils.h"
#include "game/common/BoardTemplates.h"
#include "game/common/FlyingEffect.h"
#include "game/common/GameManagerTemplates.h"
#include "game/common/Level.h"
#include "game/popups/DailyRewardTemplates.h"
#include "game/popups/MapPopupTemplates.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/popups/RewardedVideoGrants.h"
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

// Text made only of digits is taken as a level number; anything else, including empty text or
// "-1", is taken as a file path. "12" gives number 12 and an empty file. On failure neither static
// member is touched, so an earlier choice stands.
bool ChooseLevel(const std::string& level, std::string& error) {
    int number = 0;
    std::string file;
    if (!level.empty() &&
        std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // A run of digits too long for a level number names no level rather than overflowing.
        const auto [end, parsed] = std::from_chars(level.data(), level.data() + level.size(), number);
        // An out-of-range value leaves number at 0, so the parse result is tested before the
        // lookup, which would otherwise ask for level 0.
        if (parsed != std::errc() || end != level.data() + level.size() ||
            !Engine::Resources::Exists(Common::Level::ResourcePath(number))) {
            error = "there is no level " + level;
            return false;
        }
    } else {
        auto loaded = Core::FileUtils::LoadJsonFileFromDisk<Common::Level>(level);
        if (!loaded) {
            error = loaded.Error();
            return false;
        }
        number = loaded.Value().id;
        file = level;
    }
    // As if picked on the map.
    UI::LevelButton::levelNum = number;
    // Assigned even when empty, so that choosing by number clears a file chosen earlier.
    Scenes::GameScene::chosenLevelFile = file;
    return true;
}

void RegisterGameModule(Engine::Engine& engine) {
    Common::RegisterBoardTemplates(engine);
    Common::RegisterFlyingEffect(engine);
    Common::RegisterGameManagerTemplates(engine);
    Popups::RegisterRegenLevelPopup(engine);
    Popups::RegisterMapPopups(engine);
    Popups::RegisterRewardedVideoGrants();
    Popups::RegisterDailyRewardPopups(engine);
    Scenes::RegisterLevelScene(engine);
    Popups::RegisterSettingsPopup(engine);
    Scenes::RegisterSplashIntroScene(engine);
    Scenes::RegisterHomeScene(engine);
    Popups::RegisterPlayPopups(engine);
    Scenes::RegisterGameScene(engine);
    UI::RegisterInGameBg(engine);
    // Once per program: a level scene has one backdrop however often the modules are registered.
    static bool backdropAdded = false;
    // The flag does not depend on the engine passed in: a second engine gets the templates above
    // but adds no second part. The lambda captures nothing, so it holds no reference to the engine
    // after this call.
    if (!backdropAdded) {
        backdropAdded = true;
        Scenes::AddLevelScenePart(
            [](Scenes::GameScene&, Engine::GameObject&) { Engine::Instantiate(UI::kInGameBgTemplate); });
    }
}

}  // namespace Lumora::Game
