/*
 * Builds the home scene: services first, then the canvas with its background, the controller, and
 * the menu, name and greeting pages. All three pages start hidden, and the controller's Start
 * decides which one appears. Each page builder stores the pieces the controller needs in its
 * fields and connects the buttons to its handlers through a reference that is checked at each
 * press. The page texts are gathered for translation last, once all the pages exist.
 */
#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/SceneTransition.h"
#include "core/SpriteSwapper.h"
#include "core/TextLocalisation.h"
#include "game/common/Loader.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/TitleAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::Scenes {
namespace {

namespace Widgets = UI::MenuWidgets;
using Engine::GameObject;

// Zero width and height make an object invisible without switching it off, so an animation can
// scale it up from nothing.
constexpr Engine::Vec3 kHidden{0, 0, 1};
constexpr Engine::Color kWarning{1.0f, 0.62f, 0.62f, 1};
constexpr float kMenuIcon = 160;

// The play button's breathing once the menu has settled.
Engine::AnimationClip PulseClip() {
    // The scale follows one sine wave as t goes from 0 to 1: 1.05 at 0.25, 0.95 at 0.75 and back
    // to 1 at the end. Start and end match, so over that range the loop has no jump.
    Engine::AnimationClip clip;
    clip.duration = 1.2f;
    clip.loop = true;
    clip.sample = [](float t) {
        const float s = 1.0f + 0.05f * std::sin(t * 6.2831853f);
        return Engine::AnimationPose{{s, s}, 0, 1};
    };
    return clip;
}

// A page's purple frame over a dimmed screen.
GameObject& MakePagePanel(GameObject& page, Engine::Vec2 size) {
    // The backdrop is made before the frame, so it comes first among the page's children and the
    // panel follows it.
    UI::MakeDimmedBackdrop(&page);
    Engine::Image& frame = UI::MakeImage("Panel", &page, "UI/PopupPanel", {0, 0}, size);
    frame.raycastTarget = true;
    return frame.gameObject();
}

void AddSwitchIcon(Core::AnimatedButton& button, const char* onSprite, const char* offSprite) {
    // The button must already have its icon as its first child, since front() on an empty list is
    // undefined. ShowSwitch looks for the swapper on that same child, so nothing may be put in
    // front of it.
    GameObject& icon = *button.gameObject().children().front();
    auto& swapper = icon.AddComponent<Core::SpriteSwapper>();
    swapper.enabledSprite = onSprite;
    swapper.disabledSprite = offSprite;
}

void BuildMenuPage(GameObject& canvas, HomeScene& home, Engine::Ref<HomeScene> self) {
    GameObject& page = Widgets::MakeStretched(&canvas, "MenuPage");
    // Hidden until ShowMenu, which follows either a known player's start or the greeting.
    page.SetActive(false);
    home.menuPage = &page;
    auto& title = page.AddComponent<UI::TitleAnimation>();

    // The candies are children of one object, so scaling that object folds or unfolds all of them
    // together.
    GameObject& elements = UI::MakeRect("ElementsObj", &page, {0, 470}, {1080, 700}).gameObject();
    for (const auto& [sprite, x, y, size] : {std::tuple{"Game/RedCandy", -400.0f, 290.0f, 140.0f},
                                             std::tuple{"Game/YellowCandy", -90.0f, 330.0f, 110.0f},
                                             std::tuple{"Game/PurpleCandy", 230.0f, 320.0f, 90.0f},
                                             std::tuple{"Game/GreenCandy", -420.0f, -300.0f, 130.0f},
                                             std::tuple{"Game/BlueCandy", 420.0f, -300.0f, 130.0f},
                                             std::tuple{"Game/OrangeCandy", 140.0f, -330.0f, 100.0f}}) {
        UI::MakeImage("Candy", &elements, sprite, {x, y}, {size, size});
    }
    Engine::Image& titleImage = UI::MakeImage("TitleName", &page, "UI/HomeTitle", {0, 470}, {940, 520});
    titleImage.preserveAspect = true;
    GameObject& titleName = titleImage.gameObject();

    Core::AnimatedButton& play =
        UI::MakePillButton("PlayButton", &page, "UI/Button", {0, -280}, {620, 200}, "PlayID");
    // The animator is used without a check, so the pill button has to come with one.
    auto& playAnimator = *play.gameObject().GetComponent<Engine::Animator>();
    playAnimator.AddState("Pulse", PulseClip());
    // The pulse sets the button's scale too. Were it running from the start, it would overwrite
    // the folded scale given below.
    playAnimator.entryState = "Pulse";
    playAnimator.SetEnabled(false);  // the title animation switches it on once the menu has settled
    auto& toMap = play.gameObject().AddComponent<Core::SceneTransition>();
    toMap.scene = std::string(kLevelScene);
    // The transition sits on the button itself, and the listener looks it up at press time instead
    // of holding a raw pointer.
    Engine::Ref<Core::SceneTransition> toMapRef(&toMap);
    play.onClick.AddListener([toMapRef] {
        if (Core::SceneTransition* transition = toMapRef.get()) transition->PerformTransition();
    });

    Core::AnimatedButton& settings =
        Widgets::MakeIconButton(&page, "SettingsButton", {420, 820}, kMenuIcon, "UI/IconSettings");
    settings.onClick.AddListener([self] {
        if (HomeScene* h = self.get()) h->OnSettingsButtonPressed();
    });
    Core::AnimatedButton& sound =
        Widgets::MakeIconButton(&page, "SoundButton", {-420, -800}, kMenuIcon, "UI/IconSoundOn");
    // Both switches are built with the on picture. The saved setting is applied when ShowMenu
    // calls UpdateButtons, which finds the buttons through the two fields set below.
    AddSwitchIcon(sound, "UI/IconSoundOn", "UI/IconSoundOff");
    sound.onClick.AddListener([self] {
        if (HomeScene* h = self.get()) h->OnSoundButtonPressed();
    });
    Core::AnimatedButton& music =
        Widgets::MakeIconButton(&page, "MusicButton", {-230, -800}, kMenuIcon, "UI/IconMusicOn");
    AddSwitchIcon(music, "UI/IconMusicOn", "UI/IconMusicOff");
    music.onClick.AddListener([self] {
        if (HomeScene* h = self.get()) h->OnMusicButtonPressed();
    });
    home.soundButton = &sound;
    home.musicButton = &music;
    Core::AnimatedButton& language =
        Widgets::MakeIconButton(&page, "LanguageButton", {420, -800}, kMenuIcon, "UI/IconLanguage");
    language.onClick.AddListener([self] {
        if (HomeScene* h = self.get()) h->OnLanguageButtonPressed();
    });
    // The handler creates the panel without asking whether its template exists, so this is where
    // the button is withheld. The check runs once, as the scene is built, so the template has to
    // be registered by then.
    language.gameObject().SetActive(Engine::Engine::Get().HasTemplate(kLanguagePanelTemplate));

    // The animated pieces start folded away and spring up when the menu shows.
    for (GameObject* object : {&titleName, &elements, &play.gameObject(), &settings.gameObject()}) {
        object->transform().SetLocalScale(kHidden);
    }
    // The title animation works on these references, so an object folded above but not handed over
    // here would have nothing to unfold it.
    title.titleName = &titleName;
    title.elementsObj = &elements;
    title.guestBtn = &play.gameObject();
    title.settingsBtn = &settings.gameObject();
    // An optional extra: without the template the menu is simply built without it. As a child of
    // the page it shows and hides with the menu.
    if (Engine::Engine::Get().HasTemplate(kMoreGamesTemplate)) Engine::Instantiate(kMoreGamesTemplate, &page);
    title.musicBtn = &music.gameObject();
    title.SoundBtn = &sound.gameObject();
}

void BuildNamePage(GameObject& canvas, HomeScene& home, Engine::Ref<HomeScene> self) {
    GameObject& page = Widgets::MakeStretched(&canvas, "EnterPlayerNamePage");
    page.SetActive(false);
    home.enterPlayerNamePage = &page;
    GameObject& panel = MakePagePanel(page, {920, 860});
    Engine::Text& heading =
        UI::MakeWordLabel("Title", &panel, "EnterNameTitleID", {0, 300}, {800, 110}, 66, UI::kInkGold);
    heading.bold = true;
    UI::MakeWordLabel("Hint", &panel, "EnterNameHintID", {0, 190}, {800, 80}, 40, Engine::Color::White());

    // The field is 760 wide and its text 700, which leaves 30 free on each side.
    GameObject& field = UI::MakeRect("InputTxt", &panel, {0, 50}, {760, 140}).gameObject();
    field.AddComponent<Engine::Image>().sprite = "UI/TextField";
    field.AddComponent<Engine::RectMask>();  // a long name scrolls out of sight instead of over the panel
    Engine::Text& typed = UI::MakeValueLabel("Text", &field, {0, 0}, {700, 140}, 54, UI::kInkPlum);
    typed.alignment = Engine::TextAnchor::MiddleLeft;
    // The name stays on one line and runs out to the right, where the mask cuts it off.
    typed.wrap = false;
    Engine::Text& placeholder = UI::MakeWordLabel("Placeholder", &field, "NamePlaceholderID", {0, 0},
                                                  {700, 140}, 50, {0.6f, 0.55f, 0.7f, 1});
    // The placeholder has the same box and alignment as the typed text, so the first letter
    // appears where the hint began.
    placeholder.alignment = Engine::TextAnchor::MiddleLeft;
    auto& input = field.AddComponent<Engine::InputField>();
    input.textComponent = &typed;
    input.placeholder = Engine::Ref<Engine::Graphic>(placeholder);
    // The controller reads the typed name from this field and activates it when the name page
    // opens.
    home.inputTxt = &input;

    GameObject& warning = UI::MakeRect("WarningImg", &panel, {0, -90}, {800, 90}).gameObject();
    UI::MakeImage("Icon", &warning, "UI/Warning", {-340, 0}, {80, 80});
    // The text box starts at 50 - 340 = -290 and the icon ends at -340 + 40 = -300, so
    // left-aligned text begins 10 units after the icon.
    UI::MakeWordLabel("Text", &warning, "NameWarningID", {50, 0}, {680, 90}, 40, kWarning).alignment =
        Engine::TextAnchor::MiddleLeft;
    // Shown only when the player confirms an empty name.
    warning.SetActive(false);
    home.warningImg = &warning;

    // One handler both checks the name and moves on to the greeting, so the button needs no state
    // of its own.
    UI::MakePillButton("NameOkayButton", &panel, "UI/Button", {0, -270}, {440, 150}, "OkID")
        .onClick.AddListener([self] {
            if (HomeScene* h = self.get()) h->EnterPlayerName_OkayBtn();
        });
}

void BuildGreetingPage(GameObject& canvas, HomeScene& home, Engine::Ref<HomeScene> self) {
    GameObject& page = Widgets::MakeStretched(&canvas, "KrishnaPage");
    page.SetActive(false);
    home.krishnaPage = &page;
    GameObject& panel = MakePagePanel(page, {920, 820});
    UI::MakeWordLabel("Welcome", &panel, "WelcomeID", {0, 280}, {800, 90}, 56, Engine::Color::White());
    Engine::Text& name = UI::MakeValueLabel("PlayerNameText", &panel, {0, 150}, {840, 140}, 72, UI::kInkGold);
    name.bold = true;
    // The name is cut to a fixed number of characters before it is shown, so one line is enough.
    name.wrap = false;
    // Left without text here: the controller writes the name when the name page is confirmed, just
    // after it shows this page.
    home.playerNameText = &name;
    UI::MakeWordLabel("Greeting", &panel, "GreetingTextID", {0, -10}, {800, 170}, 46, Engine::Color::White());
    UI::MakePillButton("GreetingOkayButton", &panel, "UI/Button", {0, -260}, {520, 150}, "LetsGoID")
        .onClick.AddListener([self] {
            if (HomeScene* h = self.get()) h->KrishnaPage_OkayBtnClicked();
        });
}

void BuildHomeScene() {
    Core::CreateAudioManagers();
    Engine::CreateGameObject("Loader").AddComponent<Common::Loader>();
    MakeSceneServices();
    Engine::Engine& engine = Engine::Engine::Get();
    // Reminders are optional too: with no template registered, the home screen works without the
    // manager.
    if (engine.HasTemplate(kNotificationsManagerTemplate)) Engine::Instantiate(kNotificationsManagerTemplate);

    GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    // The background is the canvas's first child, ahead of the pages.
    Widgets::MakeStretched(&canvas, "Background").AddComponent<Engine::Image>().sprite = "UI/HomeBackground";

    GameObject& controller = Engine::CreateGameObject("HomeScene");
    auto& home = controller.AddComponent<HomeScene>();
    home.canvas = &canvas;
    // Awake only sets the shared instance, but Start reads the page references, so the three pages
    // must be built before Start runs.
    const Engine::Ref<HomeScene> self(&home);
    BuildMenuPage(canvas, home, self);
    BuildNamePage(canvas, home, self);
    BuildGreetingPage(canvas, home, self);
    // Runs after the page builders, so the labels of all three pages are already under the canvas.
    // A text built after this call would not be among those collected.
    controller.AddComponent<Core::TextLocalisation>().CollectPageTexts(canvas);
}

}  // namespace

// Stores the builder under the scene's name. The template checks for the language panel, reminders
// and more-games pieces happen when the scene is built, not here, so those modules may register
// after this call.
void RegisterHomeScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(kHomeScene), BuildHomeScene);
}

}  // namespace Lumora::Game::Scenes
