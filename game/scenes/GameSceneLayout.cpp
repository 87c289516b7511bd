/*
 * Builds the level scene as a tree of objects and hands the scene controller, the HUD, the booster
 * bar and the compliment the pieces they drive. The engine gets BuildGameScene under the scene's
 * name and runs it when the scene is loaded. The board assembly comes first, because it supplies
 * the controller and the UI components that the later steps fill in. The canvas, top bar, booster
 * row, overlay, compliment and pause button follow, and the parts added by other modules run last,
 * on the finished tree.
 */
#include "game/scenes/GameSceneLayout.h"

#include <array>
#include <string>
#include <vector>

#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/SoundManager.h"
#include "game/common/EnumNames.h"
#include "game/common/GameBoard.h"
#include "game/common/Loader.h"
#include "game/scenes/BoardAssembly.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/ComplimentText.h"
#include "game/ui/GameUi.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PlayWidgets.h"
#include "game/ui/ProgressBar.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::Scenes {

namespace {

using Engine::GameObject;
using UI::MakeImage;
using UI::MakePlayButton;
using UI::MakeRect;
using UI::MakeValueLabel;
using UI::MakeWordLabel;
using UI::Tinted;
using UI::WithText;
namespace Palette = UI::Palette;

// The list is a local static, so it is built on the first call and is ready even for a module that
// adds its part before anything else here has run. It lives as long as the program, so each build
// of the scene reads the same parts.
std::vector<LevelScenePart>& Parts() {
    static std::vector<LevelScenePart> parts;
    return parts;
}

// The top bar: limit on the left, title, score and star bar in the middle, goals on the right. It keeps
// to the screen's top edge, as the booster row keeps to the bottom, on screens of every height.
void BuildTopBar(GameObject& hud, UI::GameUi& ui, GameScene& scene) {
    Engine::Image& barImage = MakeImage("TopBar", &hud, "UI/HudPanel", {0, 790}, {1040, 300});
    UI::PinToEdge(*barImage.gameObject().GetComponent<Engine::RectTransform>(), UI::ScreenEdge::Top);
    GameObject& bar = barImage.gameObject();
    // The panel picture stretches to the full 1040 by 300 instead of keeping its own proportions.
    bar.GetComponent<Engine::Image>()->preserveAspect = false;
    ui.limitTitleText =
        &MakeWordLabel("LimitTitleText", &bar, "play.moves", {-375, 90}, {270, 60}, 38, Palette::kGold);
    // The longest word for the limit ("Movimientos") fits on one line.
    ui.limitTitleText->wrap = false;
    ui.limitText = &WithText(MakeValueLabel("LimitText", &bar, {-380, -10}, {250, 140}, 110), "0");
    scene.levelNumText = &MakeValueLabel("LevelNumText", &bar, {20, 90}, {400, 60}, 40);
    ui.scoreText = &WithText(MakeValueLabel("ScoreText", &bar, {20, 25}, {400, 80}, 64, Palette::kGold), "0");

    GameObject& progress = MakeRect("ProgressBar", &bar, {0, -60}, {460, 90}).gameObject();
    auto& stars = progress.AddComponent<UI::ProgressBar>();
    auto& track = MakeImage("Track", &progress, "UI/ProgressTrack", {20, 0}, {360, 44});
    track.preserveAspect = false;
    Engine::Image& fill = MakeImage("ProgressBarImage", &progress, "UI/ProgressFill", {20, 0}, {360, 44});
    fill.preserveAspect = false;
    // The fill has the same place and size as the track, so an amount of 1 covers it exactly and
    // 0.5 covers 180 of its 360 units. It starts at 0, an empty bar.
    fill.type = Engine::ImageType::Filled;
    fill.fillMethod = Engine::FillMethod::Horizontal;
    fill.fillAmount = 0;
    stars.progressBarImage = &fill;
    const std::array<const char*, 3> names{"Star1", "Star2", "Star3"};
    std::array<UI::ProgressStar*, 3> markers{};
    // All three stars start at the middle of the bar with the empty picture. Their places along
    // the track are not set here.
    for (std::size_t i = 0; i < names.size(); ++i) {
        Engine::Image& picture = MakeImage(names[i], &progress, "UI/StarEmpty", {0, 0}, {64, 64});
        picture.gameObject().AddComponent<Engine::Animator>();
        auto& star = picture.gameObject().AddComponent<UI::ProgressStar>();
        star.image = &picture;
        markers[i] = &star;
    }
    stars.star1Image = markers[0];
    stars.star2Image = markers[1];
    stars.star3Image = markers[2];
    // Both avatars take the same spot, so showing both would stack them. They span -245 to -165,
    // which ends just short of the track's left edge at 20 - 180 = -160.
    stars.girlAvatar = &MakeImage("GirlAvatar", &progress, "UI/AvatarGirl", {-205, 0}, {80, 80}).gameObject();
    stars.boyAvatar = &MakeImage("BoyAvatar", &progress, "UI/AvatarBoy", {-205, 0}, {80, 80}).gameObject();
    ui.progressBar = &stars;

    // Only the template's name and an empty group are handed over; no goal element is built here.
    ui.goalTemplate = std::string(UI::kGoalUiElementTemplate);
    ui.goalGroup = &MakeRect("GoalGroup", &bar, {355, 10}, {320, 180}).gameObject();
    GameObject& scoreItem = MakeRect("ScoreGoalItem", &bar, {355, -95}, {320, 50}).gameObject();
    ui.scoreGoalItemText = &MakeValueLabel("ScoreGoalItemText", &scoreItem, {0, 0}, {320, 50}, 34);
    ui.scoreGoalItem = &scoreItem;
    // This block spans -110 to 110 in height and the goal group -80 to 100 in the same column, so
    // the two would overlap if both had content.
    GameObject& onlyItem = MakeRect("ScoreGoalOnlyItem", &bar, {355, 0}, {320, 220}).gameObject();
    MakeWordLabel("Title", &onlyItem, "play.target", {0, 60}, {320, 60}, 38, Palette::kGold);
    ui.scoreGoalOnlyItemText = &MakeValueLabel("ScoreGoalOnlyItemText", &onlyItem, {0, -20}, {320, 90}, 64);
    ui.scoreGoalOnlyItem = &onlyItem;
}

// The booster buttons along the bottom, in type order.
void BuildBoosterBar(GameObject& hud, UI::BoosterBar& bar, GameScene& scene) {
    GameObject& row =
        UI::PinToEdge(MakeRect("BoosterRow", &hud, {0, -820}, {1000, 220}), UI::ScreenEdge::Bottom)
            .gameObject();
    // The bar's object was made by the board assembly, away from the HUD, so it is moved under the
    // row that holds its buttons.
    bar.gameObject().SetParent(&row, false);
    std::size_t i = 0;
    // The counter gives both the slot's x and the index in the bar's list and moves on only at the
    // end of each pass, so the two agree. The order of the enum is therefore the order of the
    // buttons.
    Common::ForEachEnum<Common::BoosterType>([&](Common::BoosterType type) {
        const std::string name(Common::ToString(type));
        // The bar moves each offered button to its slot; this is the place of one offered alone.
        const float x = UI::BoosterBar::kFirstSlotX + UI::BoosterBar::kSlotSpacing * static_cast<float>(i);
        const float side = UI::BoosterBar::kButtonSide;
        // The type's name also forms the icon's path, so renaming an enum value's text changes
        // both the object's name and the sprite it asks for.
        const std::string buttonName = name + "BoosterButton";
        Core::AnimatedButton& pressable =
            MakePlayButton(buttonName.c_str(), &row, "UI/HudSlot", {x, 0}, {side, side}, "");
        GameObject& object = pressable.gameObject();
        MakeImage("Icon", &object, "Boosters/" + name, {0, 4}, {side * 0.72f, side * 0.72f});
        auto& button = object.AddComponent<UI::BuyBoosterButton>();
        button.boosterType = type;
        button.gameScene = &scene;
        // Sizes follow the button's side. The badge reaches side / 3 + 0.19 * side, about 0.52 of
        // the side, so it sticks out slightly past the button's edge at 0.5. With a side of 150
        // that is 78.5 against 75.
        const Engine::Vec2 badgeAt{side / 3, side / 3};
        const Engine::Vec2 badge{side * 0.38f, side * 0.38f};
        GameObject& amount = MakeImage("AmountGroup", &object, "UI/Badge", badgeAt, badge).gameObject();
        button.amountText = &MakeValueLabel("AmountText", &amount, {0, 2}, {badge.x, badge.y - 10}, 38);
        button.amountGroup = &amount;
        // It sits exactly on the amount badge, so only one of the two groups can be seen properly
        // at a time.
        button.moreGroup = &MakeImage("MoreGroup", &object, "UI/BadgeMore", badgeAt, badge).gameObject();
        // The listener holds a reference that is looked up at each press, so a press does nothing
        // once the button component is gone.
        const Engine::Ref<UI::BuyBoosterButton> ref(&button);
        pressable.onClick.AddListener([ref] {
            if (UI::BuyBoosterButton* b = ref.get()) b->OnButtonPressed();
        });
        bar.buttons[i++] = &button;
    });
}

// The audio managers are created before the construction scope opens, so the scope does not hold
// them back as it does the scene's own objects.
void BuildGameScene() {
    Core::CreateAudioManagers();
    // Every object wakes once the whole scene is wired.
    Engine::ConstructionScope scope;
    Engine::CreateGameObject("Loader").AddComponent<Common::Loader>();
    MakeSceneServices();
    BoardAssembly parts = BuildBoardAssembly();
    parts.camera->backgroundColor = {0.2f, 0.11f, 0.36f, 1};

    GameObject& canvasObject = Engine::CreateGameObject("Canvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>().matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<Core::AdjustCanvasToResolution>();
    GameScene& scene = *parts.gameScene;
    scene.canvas = &canvasObject;
    scene.startsLevel = true;

    // The HUD and the pause button take their names from the controller's constants, so the scene
    // code and the layout cannot drift apart.
    Engine::RectTransform& hudRect =
        Engine::CreateUiObject(std::string(GameScene::kHudCanvas).c_str(), &canvasObject);
    hudRect.StretchToParent();
    GameObject& hud = hudRect.gameObject();
    parts.gameUi->gameObject().SetParent(&hud, false);
    BuildTopBar(hud, *parts.gameUi, scene);
    BuildBoosterBar(hud, *parts.boosterBar, scene);

    // Booster mode dims the top bar and says what to do.
    Engine::Image& overlay =
        Tinted(MakeImage("IngameBoosterPanel", &hud, "", {0, 790}, {1080, 330}), Palette::kShade);
    // The overlay shares the top bar's centre and is 40 wider and 30 taller, so it covers the bar
    // with a margin all round.
    overlay.raycastTarget = true;
    UI::PinToEdge(*overlay.gameObject().GetComponent<Engine::RectTransform>(), UI::ScreenEdge::Top);
    auto& group = overlay.gameObject().AddComponent<Engine::CanvasGroup>();
    // Invisible and open to touches until booster mode fades it in. The image is a touch target
    // already, so the group alone decides whether it catches them.
    group.alpha = 0;
    group.blocksRaycasts = false;
    scene.ingameBoosterPanel = &overlay.gameObject();
    scene.ingameBoosterText =
        &MakeValueLabel("IngameBoosterText", &overlay.gameObject(), {0, 0}, {1000, 200}, 58);

    Engine::Text& praise = MakeValueLabel("ComplimentText", &hud, {0, 260}, {1000, 220}, 140, Palette::kGold);
    auto& compliment = praise.gameObject().AddComponent<UI::ComplimentText>();
    compliment.complimentImage = &praise;
    // Hidden until there is praise to show; the controller reaches it through its own reference,
    // not by a search.
    praise.gameObject().SetActive(false);
    scene.complimentText = &compliment;

    Core::AnimatedButton& pause = MakePlayButton(std::string(GameScene::kPauseButton).c_str(), &hud,
                                                 "UI/Pause", {470, 570}, {120, 120}, "");
    UI::PinToEdge(*pause.gameObject().GetComponent<Engine::RectTransform>(), UI::ScreenEdge::Top);
    const Engine::Ref<GameScene> sceneRef(&scene);
    pause.onClick.AddListener([sceneRef] {
        if (GameScene* s = sceneRef.get()) s->OnPauseButtonPressed();
    });

    // Parts run in the order they were added, after the controller's references are filled and
    // still inside the scope, so what they add wakes together with the rest.
    for (const LevelScenePart& part : Parts()) part(scene, canvasObject);
}

}  // namespace

// Nothing checks for duplicates: a part added twice runs twice in each build. A part added after a
// build shows up from the next build on.
void AddLevelScenePart(LevelScenePart part) {
    Parts().push_back(std::move(part));
}

// Only stores the builder. The parts are read when the scene is built, so modules may add theirs
// before or after this call.
void RegisterGameScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(GameScene::kSceneName), BuildGameScene);
}

}  // namespace Lumora::Game::Scenes
