/*
 * Builds the start-level, lives and booster popups and registers them under the names in
 * Scenes::MapPopups. Each builder creates the frame and widgets, stores references to them in the
 * popup component on the root, and wires the buttons to that component's methods. Texts that
 * depend on the level, the player or the configuration are made as empty value labels, and the
 * popups fill them later. The two lives popups share one builder and differ in their title.
 */
#include "game/popups/MapPopupTemplates.h"

#include <string>

#include "core/SceneTransition.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/StartGamePopup.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/VideoOffer.h"

namespace Lumora::Game::Popups {

using Engine::GameObject;
using Engine::Vec2;
using namespace UI;

namespace {

// Wires a button to a member of the popup it sits on.
template <class P>
void OnClick(Core::AnimatedButton* button, P& popup, void (P::*action)()) {
    // Frames may come without a close button, so a null button is simply left unwired.
    if (!button) return;
    // The Ref goes empty when the popup is destroyed, and a late click then does nothing.
    Engine::Ref<P> ref(&popup);
    button->onClick.AddListener([ref, action] {
        if (P* p = ref.get()) (p->*action)();
    });
}

// Makes one goal icon with its amount below it. The picture is the returned root and the label its
// child, so moving or removing the icon takes the amount along.
GameObject& BuildGoalIcon(GameObject* parent) {
    Engine::Image& image = MakeImage("Goal", parent, "", {0, 0}, {100, 100});
    MakeValueLabel("AmountText", &image.gameObject(), {0, -86}, {160, 60}, 44);
    return image.gameObject();
}

GameObject& BuildStartGamePopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("StartGamePopup", parent, {900, 1120}, "");
    GameObject& root = *frame.root;
    Core::AnimatedButton* close = frame.closeButton;
    auto& popup = root.AddComponent<StartGamePopup>();
    auto& transition = root.AddComponent<Core::SceneTransition>();
    transition.scene = "GameScene";
    // The ribbon carries the level's name instead of a fixed title.
    popup.levelText = frame.title;

    // The middle star sits 40 higher than the outer two, which gives the row its arch.
    const Vec2 starPlaces[3] = {{-170, 300}, {0, 340}, {170, 300}};
    const char* starNames[3] = {"Star1Image", "Star2Image", "Star3Image"};
    // Pointers to the popup's own fields, so the loop can fill three separately named members; the
    // order runs from left to right.
    Engine::Ref<Engine::Image>* stars[3] = {&popup.star1Image, &popup.star2Image, &popup.star3Image};
    for (int i = 0; i < 3; ++i)
        *stars[i] = &MakeImage(starNames[i], &root, "UI/StarEmpty", starPlaces[i], {150, 150});

    MakeWordLabel("GoalsTitle", &root, "MapGoals", {0, 150}, {700, 80}, 50, kInkGold);
    popup.goalGroup = &MakeRect("GoalGroup", &root, {0, 20}, {800, 160}).gameObject();
    // The builder itself is stored, not an icon, so the popup can make as many goal icons as a
    // level needs.
    popup.goalTemplate = BuildGoalIcon;

    GameObject& scoreGroup = MakeRect("ScoreGoalGroup", &root, {0, -140}, {760, 90}).gameObject();
    MakeWordLabel("ScoreGoalLabel", &scoreGroup, "TargetScore", {-150, 0}, {440, 80}, 44);
    popup.scoreGoalAmountText =
        &MakeValueLabel("ScoreGoalAmountText", &scoreGroup, {230, 0}, {300, 80}, 50, kInkGold);
    popup.scoreGoalGroup = &scoreGroup;

    // Takes the same centre as the goal group, {0, 20}, as its replacement, and starts hidden so
    // that the two do not overlap.
    GameObject& scoreOnly = MakeRect("ScoreGoalOnlyItem", &root, {0, 20}, {760, 200}).gameObject();
    MakeWordLabel("ScoreGoalOnlyLabel", &scoreOnly, "ReachScore", {0, 50}, {700, 80}, 46);
    popup.scoreGoalOnlyItemText =
        &MakeValueLabel("ScoreGoalOnlyItemText", &scoreOnly, {0, -40}, {700, 100}, 80, kInkGold);
    scoreOnly.SetActive(false);
    popup.scoreGoalOnlyItem = &scoreOnly;

    // Two empty objects that only mark places for the play button: y -340 with the score row and
    // 40 higher, at -300, without it. The button itself is built at the first of them.
    popup.playButtonPositionScore =
        &MakeRect("PlayButtonPositionScore", &root, {0, -340}, {10, 10}).gameObject();
    popup.playButtonPositionNoScore =
        &MakeRect("PlayButtonPositionNoScore", &root, {0, -300}, {10, 10}).gameObject();
    Core::AnimatedButton& play =
        MakePillButton("PlayButton", &root, "UI/Button", {0, -340}, {440, 160}, "MapPlay");
    popup.playButton = &play;
    OnClick(&WithClickSound(play), popup, &StartGamePopup::OnPlayButtonPressed);
    if (close) OnClick(&WithClickSound(*close), popup, &StartGamePopup::OnCloseButtonPressed);
    return root;
}

// The title word is a parameter, so one layout serves both registered lives popups; the object
// name and the component are the same for the two.
GameObject& BuildBuyLivesPopup(GameObject* parent, const char* titleWord) {
    const PopupFrame frame = MakePopupFrame("BuyLivesPopup", parent, {900, 1040}, titleWord);
    GameObject& root = *frame.root;
    Core::AnimatedButton* close = frame.closeButton;
    auto& popup = root.AddComponent<BuyLivesPopup>();
    for (int i = 0; i < BuyLivesPopup::kLifeIcons; ++i) {
        const std::string name = "LifeImage" + std::to_string(i + 1);
        // Subtracting 2 centres five icons 150 apart: x runs -300, -150, 0, 150, 300. Another
        // kLifeIcons would need another offset to stay centred.
        const float x = (static_cast<float>(i) - 2) * 150;
        // Every icon starts empty, and BuyLivesPopup::UpdateLifeSprites puts the full heart on the
        // first ones. They have to be added from left to right, since it fills by index.
        popup.lifeImages.emplace_back(&MakeImage(name.c_str(), &root, "UI/HeartEmpty", {x, 270}, {130, 120}));
    }
    MakeWordLabel("NextLifeLabel", &root, "NextLifeIn", {0, 140}, {700, 70}, 44);
    popup.timeToNextLifeText =
        &MakeValueLabel("TimeToNextLifeText", &root, {0, 60}, {500, 100}, 76, kInkGold);
    GameObject& burst = MakeRect("LifeParticles", &root, {0, 270}, {10, 10}).gameObject();
    auto& particles = burst.AddComponent<Engine::ParticleSystem>();
    // Off at creation, so the hearts burst only when a refill or a video reward calls Play.
    particles.playOnAwake = false;
    particles.worldSpace = false;
    particles.sprite = "UI/Heart";
    popup.lifeParticles = &particles;

    Core::AnimatedButton& refill =
        MakePillButton("RefillButton", &root, "UI/Button", {0, -160}, {560, 160}, "");
    MakeWordLabel("Label", &refill.gameObject(), "Refill", {-90, 4}, {300, 100}, 56);
    MakeImage("CoinImage", &refill.gameObject(), "UI/Coin", {110, 4}, {80, 80});
    popup.refillCostText = &MakeValueLabel("RefillCostText", &refill.gameObject(), {200, 4}, {140, 90}, 52);
    popup.refillButton = &refill;
    // The Image on the button's own object is the background that DisableRefillButton swaps for
    // the grey sprite.
    popup.refillButtonImage = refill.gameObject().GetComponent<Engine::Image>();

    Core::AnimatedButton& video =
        MakePillButton("WatchVideoButton", &root, "UI/ButtonBlue", {0, -350}, {560, 150}, "");
    popup.watchVideoText =
        &MakeWordLabel("WatchVideoText", &video.gameObject(), "WatchVideoForLife", {0, 4}, {520, 100}, 44);
    popup.watchVideoBtn = &video.gameObject();
    // Attached to the root because BuyLivesPopup::OnOpened looks for the VideoOffer on the popup's
    // own object to set its condition.
    UI::VideoOffer::Attach(root, WithClickSound(video).gameObject(), UI::RewardedAds::RewardType::extraLives);

    // Wired without WithClickSound, because the handler plays its own sound: one for a refusal and
    // another for a refill. Adding the click sound would play two at once.
    OnClick(&refill, popup, &BuyLivesPopup::OnRefillButtonPressed);
    if (close) OnClick(&WithClickSound(*close), popup, &BuyLivesPopup::OnCloseButtonPressed);
    return root;
}

GameObject& BuildBuyBoostersPopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("BuyBoostersPopup", parent, {900, 1100}, "");
    GameObject& root = *frame.root;
    Core::AnimatedButton* close = frame.closeButton;
    auto& popup = root.AddComponent<BuyBoostersPopup>();
    // The frame's title doubles as the booster's name, which is why the frame is made with an
    // empty title word.
    popup.boosterNameText = frame.title;
    MakeImage("Glow", &root, "UI/LevelShine", {0, 250}, {380, 380});
    popup.boosterImage = &MakeImage("BoosterImage", &root, "", {0, 250}, {220, 220});
    popup.boosterAmountText =
        &MakeValueLabel("BoosterAmountText", &root, {120, 170}, {160, 80}, 56, kInkGold);
    // A value label although it shows a translated text: the word depends on the booster, so
    // SetBooster looks it up and writes it.
    popup.boosterDescriptionText = &MakeValueLabel("BoosterDescriptionText", &root, {0, 20}, {760, 160}, 44);
    GameObject& wallet = MakeRect("Wallet", &root, {0, -120}, {400, 90}).gameObject();
    MakeImage("CoinImage", &wallet, "UI/Coin", {-110, 0}, {80, 80});
    popup.numCoinsText = &MakeValueLabel("NumCoinsText", &wallet, {40, 0}, {240, 80}, 50);
    GameObject& burst = MakeRect("CoinParticles", &root, {0, -300}, {10, 10}).gameObject();
    auto& particles = burst.AddComponent<Engine::ParticleSystem>();
    // The coins wait for BuyBoostersPopup::OnBuyButtonPressed, which plays them only after a
    // purchase has gone through.
    particles.playOnAwake = false;
    particles.worldSpace = false;
    particles.sprite = "UI/Coin";
    popup.coinParticles = &particles;

    Core::AnimatedButton& buy = MakePillButton("BuyButton", &root, "UI/Button", {0, -320}, {500, 160}, "");
    MakeWordLabel("Label", &buy.gameObject(), "MapBuy", {-80, 4}, {260, 100}, 56);
    MakeImage("CoinImage", &buy.gameObject(), "UI/Coin", {90, 4}, {80, 80});
    popup.boosterCostText = &MakeValueLabel("BoosterCostText", &buy.gameObject(), {180, 4}, {140, 90}, 52);
    // No click sound here either: OnBuyButtonPressed picks one sound for too few coins and another
    // for a purchase.
    OnClick(&buy, popup, &BuyBoostersPopup::OnBuyButtonPressed);
    if (close) OnClick(&WithClickSound(*close), popup, &BuyBoostersPopup::OnCloseButtonPressed);
    return root;
}

}  // namespace

void RegisterMapPopups(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(Scenes::MapPopups::kStartGame), BuildStartGamePopup);
    // The lambda supplies the title, since a template builder takes only the parent while
    // BuildBuyLivesPopup also needs a word.
    engine.RegisterTemplate(std::string(Scenes::MapPopups::kBuyLives), [](GameObject* parent) -> GameObject& {
        return BuildBuyLivesPopup(parent, "MapLives");
    });
    engine.RegisterTemplate(
        std::string(Scenes::MapPopups::kBuyLivesNew),
        [](GameObject* parent) -> GameObject& { return BuildBuyLivesPopup(parent, "OutOfLives"); });
    engine.RegisterTemplate(std::string(Scenes::MapPopups::kBuyBoosters), BuildBuyBoostersPopup);
}

}  // namespace Lumora::Game::Popups
