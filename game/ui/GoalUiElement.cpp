/*
 * Shows one goal as a picture with a remaining number, and swaps the number for a tick or a cross
 * at the end. The builder creates the child objects and stores references to them, which the
 * methods check for null before use. Fill has to come first: it stores the goal and the target,
 * and UpdateGoal does nothing without a goal. UpdateGoal then pulls progress out of the game state
 * and calls SetCompletedTick when the goal is met. The goal is kept as a plain pointer, so it must
 * outlive the display or be replaced by another Fill.
 */
#include "game/ui/GoalUiElement.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/SoundManager.h"
#include "game/ui/GoalPicture.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

namespace {

// The count the goal's kind has reached, or nothing for a goal that does not count.
std::optional<int> Collected(const Common::Goal& goal, const Common::GameState& state) {
    // A key that is not in the map means nothing of that kind was collected yet, so it counts as
    // 0.
    const auto count = [](const auto& counters, auto key) {
        const auto it = counters.find(key);
        return it == counters.end() ? 0 : it->second;
    };
    if (const auto* candy = dynamic_cast<const Common::CollectCandyGoal*>(&goal))
        return count(state.collectedCandies, candy->candyType);
    if (const auto* element = dynamic_cast<const Common::CollectElementGoal*>(&goal))
        return count(state.collectedElements, element->elementType);
    if (const auto* block = dynamic_cast<const Common::CollectSpecialBlockGoal*>(&goal))
        return count(state.collectedSpecialBlocks, block->specialBlockType);
    if (const auto* collectable = dynamic_cast<const Common::CollectCollectableGoal*>(&goal))
        return count(state.collectedCollectables, collectable->collectableType);
    // UpdateGoal leaves the display as it is when it gets this, for example for a score goal.
    return std::nullopt;
}

// The trigger is dropped if the image is inactive anywhere up its hierarchy, so an object has to
// be activated before it is fired.
void Fire(const Engine::Ref<Engine::Image>& image, std::string_view trigger) {
    Engine::Image* shown = image.get();
    if (!shown || !shown->gameObject().activeInHierarchy()) return;
    if (auto* animator = shown->gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger(trigger);
}

// With the error code overload a failed lookup returns false instead of throwing, so Fill then
// keeps the old picture.
bool SpriteExists(const std::string& sprite) {
    std::error_code error;
    return std::filesystem::exists(Engine::Resources::FilePath("sprites/" + sprite, ".svg"), error);
}

void PlayReachedGoal() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("ReachedGoal");
}

// Picture, amount and tick each get an animator because the "GoalAchieved" trigger is sent to
// them; the cross is just switched on.
Engine::GameObject& BuildGoalUiElement(Engine::GameObject* parent) {
    Engine::GameObject& root = MakeRect("GoalUiElement", parent, {0, 0}, {130, 150}).gameObject();
    auto& goal = root.AddComponent<GoalUiElement>();
    Engine::Image& picture = MakeImage("Image", &root, "", {0, 10}, {110, 110});
    picture.gameObject().AddComponent<Engine::Animator>();
    goal.image = &picture;
    Engine::Text& amount = MakeValueLabel("AmountText", &root, {1, -50}, {130, 56}, 44);
    amount.gameObject().AddComponent<Engine::Animator>();
    goal.amountText = &amount;
    Engine::Image& tick = MakeImage("TickImage", &root, "UI/Tick", {30, -40}, {64, 64});
    tick.gameObject().AddComponent<Engine::Animator>();
    goal.tickImage = &tick;
    goal.crossImage = &MakeImage("CrossImage", &root, "UI/Cross", {30, -40}, {64, 64});
    return root;
}

}  // namespace

void GoalUiElement::Awake() {
    if (Engine::Image* tick = tickImage.get()) tick->gameObject().SetActive(false);
    if (Engine::Image* cross = crossImage.get()) cross->gameObject().SetActive(false);
    if (Engine::Image* picture = image.get()) {
        if (auto* rect = picture->gameObject().GetComponent<Engine::RectTransform>())
            rect->sizeDelta = {110, 110};
    }
}

void GoalUiElement::Fill(const Common::Goal& goal) {
    currentGoal = &goal;
    // A missing picture leaves the one the display has.
    const std::string picture = GoalPicture(goal);
    if (Engine::Image* shown = image.get(); shown && SpriteExists(picture)) shown->sprite = picture;
    // This goal asks for no number: the label shows a word, and UpdateGoal follows the goal's own
    // completed flag.
    const bool chocolate = dynamic_cast<const Common::DestroyAllChocolateGoal*>(&goal) != nullptr;
    targetAmount = chocolate ? 0 : GoalAmount(goal);
    currentAmount = 0;
    if (Engine::Text* text = amountText.get())
        text->text = chocolate ? Word("play.all") : std::to_string(targetAmount);
}

void GoalUiElement::UpdateGoal(const Common::GameState& state) {
    if (!currentGoal) return;
    if (const auto* chocolate = dynamic_cast<const Common::DestroyAllChocolateGoal*>(currentGoal)) {
        // The board completes the goal (and plays its sound); the display follows.
        if (chocolate->completed && !isCompleted) SetCompletedTick(true);
        return;
    }
    // A met goal stops here, so its sound and tick come once. With a target of 20 and 18 shown as
    // collected, a count of 23 is cut to 20, the label gets 0, and the next call returns on this
    // line.
    if (currentAmount == targetAmount) return;
    const std::optional<int> collected = Collected(*currentGoal, state);
    // An unchanged count returns before the label is rewritten, so the animation plays just for
    // real progress.
    if (!collected || *collected == currentAmount) return;
    currentAmount = *collected;
    if (currentAmount >= targetAmount) {
        currentAmount = targetAmount;
        SetCompletedTick(true);
        PlayReachedGoal();
    }
    Engine::Text* text = amountText.get();
    if (!text) return;
    text->text = std::to_string(std::max(0, targetAmount - currentAmount));
    // When the goal has just been met, SetCompletedTick has already hidden this label, so the
    // trigger is skipped here and the picture and tick animate instead.
    if (text->gameObject().activeInHierarchy()) {
        if (auto* animator = text->gameObject().GetComponent<Engine::Animator>())
            animator->SetTrigger("GoalAchieved");
    }
}

// The number goes away in both cases; false brings up the cross and plays no animation. The tick
// is activated before it is fired, as Fire ignores inactive objects.
void GoalUiElement::SetCompletedTick(bool completed) {
    isCompleted = completed;
    if (Engine::Text* text = amountText.get()) text->gameObject().SetActive(false);
    if (completed) {
        if (Engine::Image* tick = tickImage.get()) tick->gameObject().SetActive(true);
        Fire(image, "GoalAchieved");
        Fire(tickImage, "GoalAchieved");
    } else if (Engine::Image* cross = crossImage.get()) {
        cross->gameObject().SetActive(true);
    }
}

void RegisterGoalUiElement(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kGoalUiElementTemplate), BuildGoalUiElement);
}

}  // namespace Lumora::Game::UI
