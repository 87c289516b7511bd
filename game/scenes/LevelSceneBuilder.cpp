/*
 * Builds the level map's object tree in code and registers it, along with the avatar template,
 * under the names LevelScene uses. LevelFileNumbers decides which levels exist; their count sets
 * the content height, and LevelPlace turns each position in that list into a point shared by the
 * buttons and the stepping stones. BuildLevelScene creates the LevelScene component early, since
 * the helpers after it store their objects in its fields, and LevelScene::Start later reads those
 * fields. The order of creation matters as well, because siblings made later lie on top. Click
 * listeners hold a Ref and test it before use.
 */
#include "game/scenes/LevelSceneBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/Transition.h"
#include "game/common/Loader.h"
#include "game/popups/UnlockBoosterPopup.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/BuyCoinsBar.h"
#include "game/ui/BuyLivesBar.h"
#include "game/ui/ChestTimer.h"
#include "game/ui/InGameBg.h"
#include "game/ui/LevelAvatar.h"
#include "game/ui/LevelButton.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/ScrollContentCulling.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectMask.h"

namespace Lumora::Game::Scenes {

using Engine::GameObject;
using Engine::Vec2;
using namespace UI;

namespace {

constexpr float kScreenWidth = 1080;
constexpr float kScreenHeight = 1920;
// The path: the first level near the bottom, one level every kLevelSpacing units upwards, swinging
// from side to side.
constexpr float kFirstLevelY = 330;
constexpr float kLevelSpacing = 250;
constexpr float kTopMargin = 520;
// At most 290 to either side. With half a button, 98, that reaches 388, inside the 540 units from
// the centre to the screen edge.
constexpr float kSwing = 290;
// Radians per level, so a full swing right and left takes 2 * pi / 0.8, a little under eight
// levels.
constexpr float kSwingStep = 0.8f;
constexpr int kDotsBetweenLevels = 3;
constexpr Vec2 kButtonSize{196, 196};
constexpr Engine::Color kSky{0.55f, 0.83f, 0.56f, 1};

// Takes the position in the sorted list, not the level number, so a missing number leaves no hole
// in the path. Index 2 gives x = 290 * sin(1.6), about 290, and y = 330 + 500 = 830.
Vec2 LevelPlace(std::size_t index) {
    const float i = static_cast<float>(index);
    return {kSwing * std::sin(i * kSwingStep), kFirstLevelY + i * kLevelSpacing};
}

// Hung from the bottom centre of the content.
Engine::RectTransform& OnContent(const char* name, GameObject* content, Vec2 place, Vec2 size) {
    Engine::RectTransform& rect = MakeRect(name, content, {}, size);
    // Anchors are set before the position, which is measured from them. Tied to the bottom, a
    // place stays right whatever height the content gets.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.SetAnchoredPosition(place);
    return rect;
}

// Makes one button with its number labels, stars and glow, and stores each part in the LevelButton
// field that refers to it. The level number and the sprites are set here as a starting state;
// pressing goes through LevelButton::OnButtonPressed.
void MakeLevelButton(GameObject* content, int number, Vec2 place) {
    const std::string name = "LevelButton" + std::to_string(number);
    GameObject& object = OnContent(name.c_str(), content, place, kButtonSize).gameObject();
    Engine::Image& image = object.AddComponent<Engine::Image>();
    object.AddComponent<Engine::Animator>();
    auto& click = object.AddComponent<Core::AnimatedButton>();
    auto& button = object.AddComponent<LevelButton>();
    button.numLevel = number;
    button.buttonImage = &image;
    // Read from the component's own field, so the component has to be added before the picture is
    // chosen.
    image.sprite = button.lockedButtonSprite;

    Engine::Image& shine = MakeImage("ShineAnimation", &object, "UI/LevelShine", {0, 0}, {280, 280});
    // A glow that breathes in and out: its alpha changes, never its size, so its picture is made once.
    Engine::Animator& glow = shine.gameObject().AddComponent<Engine::Animator>();
    glow.AddState("Shine", {1.6f, true, false, [](float t) {
                                Engine::AnimationPose pose;
                                // Alpha is 1 at t = 0, 0.4 at t = 0.5 and 1 again at t = 1, so a
                                // repeat starts where the last run ended, without a jump.
                                pose.alpha = 0.7f + 0.3f * std::cos(t * 2 * 3.14159265f);
                                return pose;
                            }});
    glow.entryState = "Shine";
    shine.gameObject().SetActive(false);
    button.shineAnimation = &shine.gameObject();
    button.numLevelTextBlue = &MakeValueLabel("NumLevelTextBlue", &object, {0, 6}, {180, 110}, 74);
    button.numLevelTextPink = &MakeValueLabel("NumLevelTextPink", &object, {0, 6}, {180, 110}, 70);
    button.numLevelTextBlue->color = {0.12f, 0.25f, 0.62f, 1};
    button.numLevelTextPink->color = Engine::Color::White();
    const Vec2 starPlaces[3] = {{-62, -92}, {0, -108}, {62, -92}};
    const char* starNames[3] = {"Star1", "Star2", "Star3"};
    // Three different fields filled by one loop; this order must match starNames and starPlaces,
    // or a star ends up in another one's field.
    Engine::Ref<GameObject>* starFields[3] = {&button.star1, &button.star2, &button.star3};
    for (int i = 0; i < 3; ++i) {
        Engine::Image& star = MakeImage(starNames[i], &object, "UI/StarEmpty", starPlaces[i], {64, 64});
        *starFields[i] = &star.gameObject();
    }
    WithClickSound(click);
    // The listener outlives this function, so it captures a Ref by value and not the local
    // reference.
    Engine::Ref<LevelButton> ref(&button);
    click.onClick.AddListener([ref] {
        if (LevelButton* b = ref.get()) b->OnButtonPressed();
    });
}

// Trees and flowers on the meadow, on the side of the path away from its swing; small pictures over a
// plain colour, so the map's backdrop costs little to prepare and to draw. Along the stretches of ten
// levels played by the lake, ponds stand where the trees would, as the play screen's backdrop does.
void MakeScenery(GameObject* content, float height) {
    // The loop has no bound of its own and ends at the break once a row would start above the
    // content. With a height of 5600, row 21 at y 5455 is the last, as row 22 would be at 5705.
    for (int row = 0;; ++row) {
        const float y = kFirstLevelY + (static_cast<float>(row) - 0.5f) * kLevelSpacing;
        if (y >= height) break;
        const float swing = kSwing * std::sin(static_cast<float>(row) * kSwingStep + kSwingStep * 0.5f);
        const float side = swing > 0 ? -1.0f : 1.0f;
        // Rows 1, 4, 7 and so on get flowers, the others a tree. Ponds only replace trees, so
        // flowers also grow along the lake.
        const bool tree = row % 3 != 1;
        // The row lies just below the level of number row + 1.
        const bool pond =
            tree && Game::UI::InGameBg::SceneryFor(row + 1) == Game::UI::InGameBg::Scenery::Water;
        // Even rows stand at 400 and odd ones at 340, so the decorations don't form a straight
        // line. Even a pond, 230 wide, ends at 400 + 115 = 515, short of the screen edge at 540.
        const Vec2 place{side * (row % 2 == 0 ? 400.0f : 340.0f), y};
        const char* name = pond ? "Pond" : tree ? "Tree" : "Flowers";
        const Vec2 size = pond ? Vec2{230, 140} : tree ? Vec2{180, 210} : Vec2{150, 90};
        Engine::RectTransform& decoration = OnContent(name, content, place, size);
        Engine::Image& image = decoration.gameObject().AddComponent<Engine::Image>();
        // The name doubles as the picture's file name, so renaming the object also changes which
        // sprite is loaded.
        image.sprite = std::string("Map/") + name;
        // Keeps the decoration from taking touches meant for dragging the map.
        image.raycastTarget = false;
    }
}

// One stretch of stepping stones between each two levels, each its own child of the content so the
// part out of view is not drawn.
void MakePath(GameObject* content, std::size_t levels) {
    // Written as i + 1 < levels because levels - 1 would wrap to a huge number when there are no
    // levels. Zero or one level gives no segments.
    for (std::size_t i = 0; i + 1 < levels; ++i) {
        const Vec2 from = LevelPlace(i);
        const Vec2 to = LevelPlace(i + 1);
        const Vec2 middle = (from + to) * 0.5f;
        // As wide as the sideways step between the two levels plus 60, room for a stone 54 wide
        // even where the path runs almost straight up. From index 0 to 1 that is about 208 + 60 =
        // 268.
        GameObject& segment =
            OnContent("PathSegment", content, middle, {std::abs(to.x - from.x) + 60, kLevelSpacing})
                .gameObject();
        for (int d = 1; d <= kDotsBetweenLevels; ++d) {
            // Splits the way into four equal parts, so the three stones lie at 0.25, 0.5 and 0.75
            // and none falls on a button's centre.
            const float t = static_cast<float>(d) / (kDotsBetweenLevels + 1);
            // Subtracting the middle turns a content position into one relative to the segment:
            // the second stone lands at 0, the first 62.5 below it.
            MakeImage("PathDot", &segment, "Map/PathDot", from + (to - from) * t - middle, {54, 40});
        }
    }
}

// Lies left of the centre, from -490 to -50, and mirrors the coins bar, which spans 50 to 490. The
// lives component is added before its pictures because their sprites come from its fields.
GameObject& MakeLivesBar(GameObject* top, LevelScene& scene) {
    GameObject& bar = MakeRect("BuyLivesBar", top, {-270, 0}, {440, 120}).gameObject();
    bar.AddComponent<Engine::Image>().sprite = "UI/Bar";
    auto& lives = bar.AddComponent<BuyLivesBar>();
    lives.levelScene = &scene;
    Engine::Image& heart = MakeImage("LifeImage", &bar, lives.enabledLifeSprite, {-178, 4}, {140, 130});
    lives.lifeImage = &heart;
    lives.numLivesText = &MakeValueLabel("NumLivesText", &heart.gameObject(), {0, 4}, {120, 80}, 54);
    lives.timeToNextLifeText = &MakeValueLabel("TimeToNextLifeText", &bar, {14, 2}, {220, 90}, 50);
    Core::AnimatedButton& plus =
        MakePillButton("BuyLivesButton", &bar, lives.enabledButtonSprite, {176, 4}, {96, 96}, "");
    lives.buttonImage = plus.gameObject().GetComponent<Engine::Image>();
    WithClickSound(plus);
    Engine::Ref<BuyLivesBar> ref(&lives);
    plus.onClick.AddListener([ref] {
        if (BuyLivesBar* b = ref.get()) b->OnBuyButtonPressed();
    });
    return bar;
}

GameObject& MakeCoinsBar(GameObject* top, LevelScene& scene) {
    GameObject& bar = MakeRect("BuyCoinsBar", top, {270, 0}, {440, 120}).gameObject();
    bar.AddComponent<Engine::Image>().sprite = "UI/Bar";
    auto& coins = bar.AddComponent<BuyCoinsBar>();
    coins.levelScene = &scene;
    MakeImage("CoinImage", &bar, "UI/Coin", {-178, 4}, {120, 120});
    coins.numCoinsText = &MakeValueLabel("NumCoinsText", &bar, {40, 2}, {300, 90}, 54);
    return bar;
}

// Builds the booster notice and leaves it switched off; LevelScene::OpenUnlockBoosterPopup turns
// it on through scene.unlockBoosterPopup.
void MakeUnlockBoosterPanel(GameObject* canvas, LevelScene& scene) {
    const PopupFrame frame = MakePopupFrame("UnlockBoosterPopup", canvas, {880, 900}, "NewBooster");
    GameObject& panel = *frame.root;
    Core::AnimatedButton* close = frame.closeButton;
    auto& notice = panel.AddComponent<Popups::UnlockBoosterPopup>();
    MakeImage("Glow", &panel, "UI/LevelShine", {0, 150}, {360, 360});
    notice.boosterImage = &MakeImage("BoosterImage", &panel, "", {0, 150}, {230, 230});
    notice.boosterNameText = &MakeValueLabel("BoosterNameText", &panel, {0, -50}, {700, 90}, 64, kInkGold);
    notice.boosterDescriptionText =
        &MakeValueLabel("BoosterDescriptionText", &panel, {0, -185}, {760, 170}, 42);
    Core::AnimatedButton& ok =
        MakePillButton("OkButton", &panel, "UI/Button", {0, -375}, {360, 130}, "MapOK");
    Engine::Ref<Popups::UnlockBoosterPopup> ref(&notice);
    // The frame's close button and OK share one handler, so both ways of leaving the notice do the
    // same. The close button comes as a pointer and is tested before use.
    for (Core::AnimatedButton* button : {close, &ok}) {
        if (!button) continue;
        WithClickSound(*button);
        button->onClick.AddListener([ref] {
            if (Popups::UnlockBoosterPopup* p = ref.get()) p->ClosePopupBtnClicked();
        });
    }
    // Hidden only after it is fully wired, and before the scene starts, so it doesn't show on
    // entering the map.
    panel.SetActive(false);
    scene.unlockBoosterPopup = &panel;
}

// The chest on the left above the home button: it opens the prize wheel, and a strip under it counts
// down to the next chest.
void MakeSpinWheelButton(GameObject* canvas, LevelScene& scene) {
    Core::AnimatedButton& button = MakePillButton("SpinWheelButton", canvas, "UI/Chest", {}, {190, 170}, "");
    auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
    // Anchored to the bottom left corner, so the offsets below keep the same distance from that
    // corner on a screen of another shape.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->SetAnchoredPosition({120, 330});
    auto& chest = button.gameObject().AddComponent<ChestTimer>();
    Engine::Image& strip = MakeImage("Strip", &button.gameObject(), "UI/TimerStrip", {0, -96}, {220, 64});
    chest.strip = &strip.gameObject();
    chest.spinwheelTimer = &MakeValueLabel("SpinwheelTimer", &strip.gameObject(), {0, 2}, {200, 56}, 38);
    strip.gameObject().SetActive(false);
    scene.chestTimer = &chest;
    WithClickSound(button);
    Engine::Ref<LevelScene> ref(&scene);
    // Goes to the scene and not to the chest timer, so the wheel can be opened while the countdown
    // is still running.
    button.onClick.AddListener([ref] {
        if (LevelScene* map = ref.get()) map->OnSpinWheelButtonPressed();
    });
}

// The calendar checks itself when the map reports its page; the social rewards open from a button on
// the right above the video button. Both lie above the map's own panels.
void MakeRewardPages(GameObject* canvas, LevelScene& scene) {
    Engine::Engine& engine = Engine::Engine::Get();
    // The template is registered only when its module is present. Without it neither the page nor
    // its button is made, and scene.socialRewardsPage stays unset.
    if (engine.HasTemplate(MapPages::kSocialRewards)) {
        if (GameObject* page = Engine::Instantiate(std::string(MapPages::kSocialRewards), canvas)) {
            scene.socialRewardsPage = page;
            Core::AnimatedButton& button =
                MakePillButton("SocialRewardsButton", canvas, "UI/ButtonBlue", {}, {150, 150}, "");
            MakeImage("Icon", &button.gameObject(), "UI/SocialLike", {0, 4}, {110, 110}).raycastTarget =
                false;
            auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
            rect->anchorMin = rect->anchorMax = {1, 0};
            rect->SetAnchoredPosition({-110, 330});
            WithClickSound(button);
            Engine::Ref<GameObject> ref(page);
            button.onClick.AddListener([ref] {
                if (GameObject* shown = ref.get()) shown->SetActive(true);
            });
            // The button was made after the page and would lie over it, so the page is moved back
            // to the end.
            page->SetAsLastSibling();
        }
    }
    if (engine.HasTemplate(MapPages::kDailyBonusCalendar))
        Engine::Instantiate(std::string(MapPages::kDailyBonusCalendar), canvas);
}

// Lays everything out from back to front: backdrop, scrolling map, top bar, corner buttons, then
// the panels and reward pages that must cover them. A new element belongs at the point in this
// order that matches its depth.
void BuildLevelScene() {
    Core::CreateAudioManagers();
    Engine::CreateGameObject("Loader").AddComponent<Common::Loader>();
    MakeSceneServices();

    GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    Engine::RectTransform& sky = Engine::CreateUiObject("Backdrop", &canvas);
    sky.StretchToParent();
    sky.gameObject().AddComponent<Engine::Image>().color = kSky;

    GameObject& controller = Engine::CreateGameObject(std::string(kLevelSceneName).c_str());
    auto& scene = controller.AddComponent<LevelScene>();
    scene.canvas = &canvas;

    // The scroll view fills the screen; its content holds the backdrop, the path and the buttons.
    Engine::RectTransform& view = Engine::CreateUiObject("ScrollRect", &canvas);
    view.StretchToParent();
    view.gameObject().AddComponent<Engine::RectMask>();
    view.gameObject().AddComponent<Engine::Image>().color = {0, 0, 0, 0};  // catches drags anywhere
    auto& scroll = view.gameObject().AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    scene.scrollRect = &scroll;

    const std::vector<int> levels = LevelFileNumbers();
    // An empty list is treated as index 0, since size() - 1 would wrap. That gives 330 + 520 =
    // 850, raised to the screen's 1920; eight levels give 330 + 1750 + 520 = 2600.
    const float height =
        std::max(kScreenHeight, LevelPlace(levels.empty() ? 0 : levels.size() - 1).y + kTopMargin);
    Engine::RectTransform& content = Engine::CreateUiObject("ScrollView", &view.gameObject());
    // Stretched across the view's width and pinned to its bottom edge with the pivot there too.
    // Position 0 therefore shows the first level, and LevelScene::Start counts on this when it
    // moves the content to negative y.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 0};
    content.pivot = {0.5f, 0};
    content.sizeDelta = {0, height};
    content.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    scene.scrollView = &content.gameObject();
    view.gameObject().AddComponent<ScrollContentCulling>().scrollRect = &scroll;

    // Scenery first, stones next and buttons last, so buttons are drawn over the path. Adding them
    // in list order also keeps the highest level last, which LevelScene relies on when the newest
    // level has no button.
    MakeScenery(&content.gameObject(), height);
    MakePath(&content.gameObject(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        MakeLevelButton(&content.gameObject(), levels[i], LevelPlace(i));

    Engine::RectTransform& top = Engine::CreateUiObject("TopBar", &canvas);
    top.anchorMin = top.anchorMax = {0.5f, 1};
    top.sizeDelta = {kScreenWidth, 160};
    top.SetAnchoredPosition({0, -100});
    MakeLivesBar(&top.gameObject(), scene);
    MakeCoinsBar(&top.gameObject(), scene);

    Core::AnimatedButton& home = MakePillButton("HomeButton", &canvas, "UI/HomeButton", {}, {150, 150}, "");
    auto* homeRect = home.gameObject().GetComponent<Engine::RectTransform>();
    homeRect->anchorMin = homeRect->anchorMax = {0, 0};
    homeRect->SetAnchoredPosition({110, 110});
    WithClickSound(home);
    WithClickSound(home);
    home.onClick.AddListener([] { Core::Transition::LoadLevel("HomeScene", 1.0f, Engine::Color::Black()); });

    Core::AnimatedButton& video =
        MakePillButton("RewardedAdButton", &canvas, "UI/ButtonBlue", {}, {300, 120}, "FreeLife");
    auto* videoRect = video.gameObject().GetComponent<Engine::RectTransform>();
    videoRect->anchorMin = videoRect->anchorMax = {1, 0};
    videoRect->SetAnchoredPosition({-190, 110});
    scene.rewardedAdButton = &video.gameObject();

    MakeSpinWheelButton(&canvas, scene);
    MakeUnlockBoosterPanel(&canvas, scene);
    MakeRewardPages(&canvas, scene);
}

// Anchored to the bottom centre like the level buttons, so the local positions LevelScene copies
// from a button mean the same place for the avatar.
GameObject& BuildAvatar(GameObject* parent) {
    Engine::RectTransform& rect = MakeRect("LevelAvatar", parent, {}, {170, 190});
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    GameObject& object = rect.gameObject();
    Engine::Image& image = object.AddComponent<Engine::Image>();
    // The avatar floats near a button and must not take the touches meant for it.
    image.raycastTarget = false;
    auto& avatar = object.AddComponent<LevelAvatar>();
    avatar.avatarImage = &image;
    image.sprite = avatar.boyAvatarSprite;
    return object;
}

}  // namespace

// Lists the level numbers found as files, in ascending order. A missing or unreadable folder gives
// an error code and not an exception, so the result is then an empty list and the map is built
// without buttons.
std::vector<int> LevelFileNumbers() {
    std::vector<int> numbers;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(Engine::Resources::Root()) / "Levels";
    // The loop uses the increment that takes an error code, because ++ would throw if reading the
    // folder failed halfway. Numbers collected up to then are kept.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".json") continue;
        const std::string stem = file.stem().string();
        int number = 0;
        // Parsing stops at the first character that isn't a digit, so "12b" yields 12 but leaves
        // end short of the stem's end and is refused. A number too large for int sets fault.
        const auto [end, fault] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
        // Only "<positive number>.json" is a level; anything else in the folder is not on the map.
        if (fault == std::errc() && end == stem.data() + stem.size() && number > 0) numbers.push_back(number);
    }
    // A folder is read in no set order. Sorting numbers and not names puts 10 after 9, and the
    // path follows this order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Has to run before the scene is loaded by name, and before LevelScene::Start asks for the avatar
// template.
void RegisterLevelScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(kLevelSceneName), BuildLevelScene);
    engine.RegisterTemplate(std::string(LevelScene::kAvatarTemplate), BuildAvatar);
}

}  // namespace Lumora::Game::Scenes
