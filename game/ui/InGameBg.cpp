/*
 * Builds the play screen's backdrop and picks one of two sceneries by level number. The builder
 * creates both pictures and both characters hidden under one canvas and hands them to the
 * component. When that component starts, it asks the game board for the selected level and
 * switches on the matching picture and character. ShowFor only switches things on, so it relies on
 * that hidden starting state.
 */
#include "game/ui/InGameBg.h"

#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "game/common/GameBoard.h"
#include "game/ui/PlayWidgets.h"
#include "game/ui/RandomKrishnaAnim.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

namespace {

using Engine::GameObject;

constexpr int kLevelsPerScenery = 10;
// Behind the world and every other canvas.
constexpr int kBackdropSortingOrder = -100;
constexpr Engine::Vec2 kCharacterSize{250, 310};
constexpr Engine::Vec2 kCharacterPosition{400, -790};

void Show(const Engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

// The picture fills its parent and is no raycast target, so it does not catch touches despite its
// size.
GameObject& MakePicture(GameObject* parent, const char* name, const char* sprite) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.StretchToParent();
    auto& image = rect.gameObject().AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return rect.gameObject();
}

// The pose is stretched over the character's 250 by 310 rectangle, so preserveAspect is what keeps
// the sprite's own proportions.
GameObject& MakePose(GameObject& character, const char* name, const char* sprite) {
    GameObject& pose = MakePicture(&character, name, sprite);
    pose.GetComponent<Engine::Image>()->preserveAspect = true;
    pose.SetActive(false);
    return pose;
}

// Every pose starts hidden; the behaviour shows one when the character appears.
GameObject& MakeCharacter(GameObject& parent, const char* name, const char* stand) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, &parent);
    rect.sizeDelta = kCharacterSize;
    rect.SetAnchoredPosition(kCharacterPosition);
    // On the ground in the corner beside the booster row, however tall or narrow the screen.
    PinToEdge(PinToEdge(rect, ScreenEdge::Bottom), ScreenEdge::Right);
    GameObject& character = rect.gameObject();
    // Unlike the poses, this picture is left active, so it appears together with the character.
    MakePicture(&character, "Stand", stand);
    auto& anim = character.AddComponent<RandomKrishnaAnim>();
    anim.krishnaIdle = &MakePose(character, "Idle", "Game/CharacterIdle");
    anim.krishnaClap = &MakePose(character, "Clap", "Game/CharacterClap");
    anim.krishnaWithFlute = &MakePose(character, "Flute", "Game/CharacterFlute");
    // Hides the character as a whole, whatever the state of its children, until ShowFor activates
    // it.
    character.SetActive(false);
    return character;
}

GameObject& BuildInGameBg(GameObject* parent) {
    GameObject& object = Engine::CreateGameObject("InGameBg", parent);
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.renderAboveWorld = false;
    canvas.sortingOrder = kBackdropSortingOrder;
    canvas.matchWidthOrHeight = 0.5f;
    // Scaled as the HUD is, so the character keeps its size beside the booster row on every screen.
    object.AddComponent<Core::AdjustCanvasToResolution>();
    auto& backdrop = object.AddComponent<InGameBg>();
    GameObject& forest = MakePicture(&object, "Forest_Bg", "Game/ForestBackground");
    GameObject& water = MakePicture(&object, "Water_Bg", "Game/WaterBackground");
    forest.SetActive(false);
    water.SetActive(false);
    backdrop.forest_Bg = &forest;
    backdrop.water_Bg = &water;
    backdrop.krishna_Forest = &MakeCharacter(object, "Krishna_Forest", "Game/CharacterStandForest");
    backdrop.krishna_Water = &MakeCharacter(object, "Krishna_Water", "Game/CharacterStandWater");
    return object;
}

}  // namespace

InGameBg::Scenery InGameBg::SceneryFor(int levelNumber) {
    // Level 10 needs this case: 10 / 10 is 1, which would put it by the water. Numbers below 1
    // also land in the forest.
    if (levelNumber <= kLevelsPerScenery) return Scenery::Forest;
    // Integer division makes the groups: 11 to 19 give 1 (water), 20 to 29 give 2 (forest), 30 to
    // 39 give 3 (water).
    return (levelNumber / kLevelsPerScenery) % 2 == 1 ? Scenery::Water : Scenery::Forest;
}

void InGameBg::ShowFor(int levelNumber) {
    // Records the group, such as 2 for level 25, and stays untouched up to level 10. SceneryFor
    // works from the level number and does not read it.
    if (levelNumber > kLevelsPerScenery) myNum = levelNumber / kLevelsPerScenery;
    const bool water = SceneryFor(levelNumber) == Scenery::Water;
    // Nothing is hidden here: every picture and pose starts hidden.
    Show(water ? water_Bg : forest_Bg, true);
    Show(water ? krishna_Water : krishna_Forest, true);
}

void InGameBg::Start() {
    // Without a board no level is known, and all pictures and characters stay hidden.
    if (const Common::GameBoard* board = Common::GameBoard::instance.get())
        ShowFor(board->SelectedLevelNumber());
}

void RegisterInGameBg(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kInGameBgTemplate), BuildInGameBg);
}

}  // namespace Lumora::Game::UI
