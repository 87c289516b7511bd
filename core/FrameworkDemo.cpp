/*
 * Shows the framework's popups, scene fade and audio working together, either as a scene of its
 * own or as actions another screen can call. Both routes share the stacked popup routine, which
 * opens the second alert from inside the first one's open callback. Callbacks keep no raw
 * pointers: they hold a Ref or look up the live scene, sound manager or music player when they
 * run, and do nothing if it is not there.
 */
#include "core/FrameworkDemo.h"

#include <algorithm>
#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "core/AlertPopup.h"
#include "core/BackgroundMusic.h"
#include "core/BaseScene.h"
#include "core/CoreTemplates.h"
#include "core/FrameworkWidgets.h"
#include "core/SoundLibrary.h"
#include "core/SoundManager.h"
#include "core/Transition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Core {
namespace {

using Engine::GameObject;

constexpr Engine::Color kBackdrop{0.18f, 0.12f, 0.3f, 1};
constexpr Engine::Color kButton{0.55f, 0.3f, 0.75f, 1};

void BuildScene() {
    CreateAudioManagers();
    GameObject& canvasObject = Engine::CreateGameObject("Canvas");
    canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<AdjustCanvasToResolution>();
    Engine::RectTransform& backdrop = Engine::CreateUiObject("Backdrop", &canvasObject);
    backdrop.StretchToParent();
    backdrop.gameObject().AddComponent<Engine::Image>().color = kBackdrop;

    GameObject& controller = Engine::CreateGameObject("FrameworkDemo");
    // The scene controller needs its canvas set before a button can open a popup through it. The
    // Ref taken below lets the click handler notice that the controller has gone.
    auto& scene = controller.AddComponent<BaseScene>();
    scene.canvas = &canvasObject;
    Engine::Ref<BaseScene> sceneRef(&scene);

    MakeLabel(&canvasObject, "Heading", {0, 700}, {1000, 120}, 64, "Popups, fades and sound",
              Engine::Color::White())
        .bold = true;
    MakeAnimatedButton(&canvasObject, "StackedPopupsButton", {0, 300}, {700, 140}, kButton, "Two popups")
        .onClick.AddListener([sceneRef] {
            if (BaseScene* s = sceneRef.get()) ShowStackedPopups(*s);
        });
    // Loads the very scene it stands in, so the name must be the one RegisterFrameworkDemoScene
    // uses.
    MakeAnimatedButton(&canvasObject, "FadeButton", {0, 100}, {700, 140}, kButton, "Scene fade")
        .onClick.AddListener(
            [] { Transition::LoadLevel(std::string(kFrameworkDemoScene), 1.0f, Engine::Color::Black()); });
    MakeAnimatedButton(&canvasObject, "SoundButton", {0, -100}, {700, 140}, kButton, "Play a sound")
        .onClick.AddListener([] {
            if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound("CandyMatch");
        });
    MakeAnimatedButton(&canvasObject, "MusicButton", {0, -300}, {700, 140}, kButton, "Switch music")
        .onClick.AddListener([] {
            BackgroundMusic* music = BackgroundMusic::instance.get();
            // Without a current clip there is nothing to tell the two kinds of music apart by, so
            // the button does nothing.
            if (!music || !music->audioSource || !music->audioSource->clip) return;
            // The kind of music is worked out from the current clip by looking for it in the menu
            // list. A clip that is not there counts as in-level music, and so does any clip when
            // the list is empty; both cases switch to the menu music.
            const bool menuPlaying = !music->menuBgSound.empty() &&
                                     std::find(music->menuBgSound.begin(), music->menuBgSound.end(),
                                               music->audioSource->clip) != music->menuBgSound.end();
            if (menuPlaying) {
                music->PlayIngameBg();
            } else {
                music->PlayMenuBg();
            }
        });
}

}  // namespace

void ShowStackedPopups(BaseScene& scene) {
    Engine::Ref<BaseScene> sceneRef(&scene);
    scene.OpenPopup<AlertPopup>(std::string(kAlertPopupTemplate), [sceneRef](AlertPopup& first) {
        first.SetTitle("First popup");
        first.SetText("The second popup was opened from this one's open callback.");
        // The scene is looked up again because this callback may run after ShowStackedPopups has
        // returned. If the scene has gone, just the first alert is filled in.
        BaseScene* owner = sceneRef.get();
        if (!owner) return;
        owner->OpenPopup<AlertPopup>(std::string(kAlertPopupTemplate), [](AlertPopup& second) {
            second.SetTitle("Second popup");
            second.SetText("Close it to get back to the first.");
            if (auto* rect = second.gameObject().GetComponent<Engine::RectTransform>()) {
                // Both alerts are the same size, so the shift right and down leaves the first
                // one's left and top edges uncovered. The backdrop is a child and moves along,
                // still reaching 2960 units to the left of the canvas centre.
                rect->SetAnchoredPosition({40, -80});
            }
        });
    });
}

// The actions capture nothing and query the engine on each call, so the struct can be made early
// and kept across scene changes.
FrameworkDemoActions MakeFrameworkDemoActions() {
    FrameworkDemoActions actions;
    actions.openStackedPopups = [] {
        Engine::Engine& engine = Engine::Engine::Get();
        BaseScene* scene = engine.FindObjectOfType<BaseScene>();
        if (!scene) {
            Engine::Canvas* canvas = engine.FindObjectOfType<Engine::Canvas>();
            if (!canvas) return;
            // A scene without a controller gets a host bound to the canvas that was found. The
            // next call finds this host through the lookup above instead of adding another.
            scene = &Engine::CreateGameObject("PopupHost").AddComponent<BaseScene>();
            scene->canvas = &canvas->gameObject();
        }
        ShowStackedPopups(*scene);
    };
    actions.sceneFade = [] {
        // Reads the active scene's name at the moment of the call, so the fade returns to
        // whichever scene is showing then.
        Transition::LoadLevel(Engine::Engine::Get().activeScene().name(), 1.0f, Engine::Color::Black());
    };
    actions.playSound = [] {
        // The active scene may not have made the audio managers, so they are ensured before the
        // instance is read.
        CreateAudioManagers();
        if (SoundManager* sound = SoundManager::instance.get())
            sound->PlaySound(Engine::AudioClips::Get("CandyMatch"));
    };
    return actions;
}

void RegisterFrameworkDemoScene() {
    Engine::Engine::Get().RegisterScene(std::string(kFrameworkDemoScene), BuildScene);
}

}  // namespace Lumora::Core
