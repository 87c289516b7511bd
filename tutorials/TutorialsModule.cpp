/*
 * Builds the tutorial objects in code and adds them to level scenes. RegisterTutorialsModule
 * registers a template whose builder makes a HelpScript with four level tutorials, each with its
 * dim, masks, canvas and dialogue boxes, and adds a scene part that instantiates it. The number of
 * masks and boxes comes from the step tables, so both follow when a table changes. The tutorials
 * start inactive: HelpScript activates the due one, and LevelHelp then shows and hides its parts.
 */
#include "tutorials/TutorialsModule.h"

#include <string>

#include "core/LocalizedText.h"
#include "game/scenes/GameSceneLayout.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tutorials/HelpHandAnim.h"
#include "tutorials/HelpLayout.h"
#include "tutorials/HelpScript.h"
#include "tutorials/LevelHelp.h"

namespace Lumora::Tutorials {

namespace {

using Engine::GameObject;

// Above every piece and effect of the board, below the HUD and popups.
constexpr int kDimSortingOrder = 40;
// The rim must lie above the dim at 40, and the hand above the rim.
constexpr int kRimSortingOrder = 41;
constexpr int kHandSortingOrder = 42;
constexpr int kHelpCanvasSortingOrder = 20;
// An alpha of 0.72 lets 28 percent of the board's colour show through.
const Engine::Color kDimColor{0.06f, 0.02f, 0.14f, 0.72f};
constexpr Engine::Vec2 kDialogueSize{960, 330};
constexpr float kMessageFontSize = 54;

GameObject& MakeWorldSprite(const char* name, GameObject* parent, const char* sprite, int sortingOrder,
                            Engine::Color color = Engine::Color::White()) {
    GameObject& object = Engine::CreateGameObject(name, parent);
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
    renderer.color = color;
    return object;
}

// The parts get no position or size here; LevelHelp has them laid out each time the dim is shown.
GameObject& MakeDim(GameObject& parent) {
    GameObject& dim = Engine::CreateGameObject("LevelHelpObj", &parent);
    for (const char* part : HelpNames::kDimParts)
        MakeWorldSprite(part, &dim, "", kDimSortingOrder, kDimColor);
    dim.SetActive(false);
    return dim;
}

// Drawn first on the help canvas, under the dialogue boxes.
void MakeScreenDim(GameObject& canvas) {
    GameObject& dim = Engine::CreateUiObject(HelpNames::kScreenDim, &canvas).gameObject();
    for (const char* part : HelpNames::kScreenDimParts) {
        Engine::RectTransform& rect = Engine::CreateUiObject(part, &dim);
        rect.sizeDelta = {0, 0};
        auto& image = rect.gameObject().AddComponent<Engine::Image>();
        image.color = kDimColor;
        // Touches must pass through the dim to whatever lies behind it.
        image.raycastTarget = false;
    }
}

GameObject& MakeMask(GameObject& parent, int step) {
    GameObject& mask = Engine::CreateGameObject("Mask" + std::to_string(step), &parent);
    MakeWorldSprite(HelpNames::kRim, &mask, "UI/HelpCutoutRim", kRimSortingOrder);
    GameObject& hand = MakeWorldSprite(HelpNames::kHand, &mask, "UI/HelpHand", kHandSortingOrder);
    hand.GetComponent<Engine::SpriteRenderer>()->size = {1.1f, 1.1f};
    hand.AddComponent<HelpHandAnim>();
    mask.SetActive(false);
    return mask;
}

GameObject& MakeDialogueBox(GameObject& canvas, int number, std::string_view wordId) {
    const std::string name = "DialogueBox" + std::to_string(number);
    Engine::RectTransform& rect = Engine::CreateUiObject(name.c_str(), &canvas);
    rect.sizeDelta = kDialogueSize;
    GameObject& box = rect.gameObject();
    box.AddComponent<Engine::Image>().sprite = "UI/DialogueBox";
    // Each box pops in as it opens.
    box.AddComponent<Engine::Animator>().entryState = "Pop";
    Engine::RectTransform& messageRect = Engine::CreateUiObject(HelpNames::kMessage, &box);
    // The message is 960 - 300 = 660 wide and 330 - 60 = 270 high, and the next line moves it 110
    // to the right.
    messageRect.sizeDelta = {kDialogueSize.x - 300, kDialogueSize.y - 60};
    messageRect.SetAnchoredPosition({110, 0});
    GameObject& message = messageRect.gameObject();
    auto& text = message.AddComponent<Engine::Text>();
    text.fontSize = kMessageFontSize;
    text.bold = true;
    text.color = Engine::Color::White();
    message.AddComponent<Core::LocalizedText>().wordId = std::string(wordId);
    box.SetActive(false);
    return box;
}

// Help must be the class whose level() equals the level passed: the build uses the number, the
// running tutorial its own level().
template <class Help>
GameObject& MakeLevelHelp(GameObject& parent, int level) {
    GameObject& object = Engine::CreateGameObject("Level" + std::to_string(level) + "Help", &parent);
    auto& help = object.AddComponent<Help>();
    // HelpTableFor returns null outside 1 to 4 and the result is dereferenced at once, so only
    // those levels may be built.
    const HelpTable& table = *HelpTableFor(level);
    help.levelHelpObj = &MakeDim(object);
    const std::array<Engine::Ref<GameObject>*, LevelHelp::kMaxSteps> masks = {&help.maskObj1, &help.maskObj2,
                                                                              &help.maskObj3, &help.maskObj4};
    // A two-step tutorial leaves maskObj3 and maskObj4 null, which MaskObject's callers allow for.
    // A table may have at most kMaxSteps steps, the size of this array.
    for (std::size_t step = 0; step < table.steps.size(); ++step) {
        *masks[step] = &MakeMask(object, static_cast<int>(step) + 1);
    }
    GameObject& canvasObject = Engine::CreateGameObject("HelpCanvas", &object);
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = kHelpCanvasSortingOrder;
    canvas.matchWidthOrHeight = 0.5f;
    help.helpCanvas = &canvasObject;
    MakeScreenDim(canvasObject);
    const std::array<Engine::Ref<GameObject>*, LevelHelp::kMaxSteps + 1> boxes = {
        &help.dialogueBox1, &help.dialogueBox2, &help.dialogueBox3, &help.dialogueBox4, &help.dialogueBox5};
    for (std::size_t step = 0; step < table.steps.size(); ++step) {
        *boxes[step] = &MakeDialogueBox(canvasObject, static_cast<int>(step) + 1, table.steps[step].wordId);
    }
    // The closing box goes right after the steps, where ClosingBox looks for it: two steps fill
    // boxes[0] and boxes[1], and boxes[2], dialogueBox3, closes.
    const std::size_t closing = table.steps.size();
    *boxes[closing] = &MakeDialogueBox(canvasObject, static_cast<int>(closing) + 1, table.closingWordId);
    canvasObject.SetActive(false);
    // Stays inactive until HelpScript::Start finds the level due; enabling it starts the
    // first-step timer.
    object.SetActive(false);
    return object;
}

GameObject& BuildHelpScript(GameObject* parent) {
    GameObject& object = Engine::CreateGameObject("HelpScript", parent);
    auto& script = object.AddComponent<HelpScript>();
    // TutorialFor picks by position, so each of these fields must hold its own level's tutorial.
    script.help1Obj = &MakeLevelHelp<Level1Help>(object, 1);
    script.help2Obj = &MakeLevelHelp<Level2Help>(object, 2);
    script.help3Obj = &MakeLevelHelp<Level3Help>(object, 3);
    script.help4Obj = &MakeLevelHelp<Level4Help>(object, 4);
    return object;
}

}  // namespace

void RegisterTutorialTemplates(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kHelpScriptTemplate), BuildHelpScript);
}

void RegisterTutorialsModule(Engine::Engine& engine) {
    // Runs on every call, ahead of the guard, so an engine registered later gets the templates
    // too.
    RegisterTutorialTemplates(engine);
    // Once per program, however often the modules are registered: a level scene has one tutorial tree.
    static bool added = false;
    if (added) return;
    added = true;
    // The part instantiates by name, so the template must be registered by the time a level scene
    // runs it.
    Game::Scenes::AddLevelScenePart(
        [](Game::Scenes::GameScene&, Engine::GameObject&) { Engine::Instantiate(kHelpScriptTemplate); });
}

}  // namespace Lumora::Tutorials
