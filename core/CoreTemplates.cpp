/*
 * Builds the game objects behind the framework's three registered templates: a message box, a
 * pooled effect player and a looping music player. Registration only hands the builders to the
 * engine under their names; instantiating a name is what asks for the object. The audio pair is
 * made through a check on each manager's shared instance, so the templates have to be registered
 * before the first such call.
 */
#include "core/CoreTemplates.h"

#include <string>

#include "core/AlertPopup.h"
#include "core/BackgroundMusic.h"
#include "core/FrameworkWidgets.h"
#include "core/SoundFx.h"
#include "core/SoundLibrary.h"
#include "core/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Core {
namespace {

using Engine::GameObject;

constexpr Engine::Color kGold{1.0f, 0.88f, 0.45f, 1};
constexpr Engine::Color kDim{0.05f, 0.02f, 0.12f, 0.62f};

// Shows `sprite` on a button the framework builder made with a flat colour.
void Dress(AnimatedButton& button, const char* sprite) {
    // A button without an Image is left as it is. White replaces the flat colour given at
    // construction, which is just an empty {} for the popup's buttons.
    if (auto* image = button.gameObject().GetComponent<Engine::Image>()) {
        image->sprite = sprite;
        image->color = Engine::Color::White();
    }
}

// The game's message box: the purple frame with the gold rim over a dimmed screen.
GameObject& BuildAlertPopup(GameObject* parent) {
    Engine::RectTransform& rect = Engine::CreateUiObject("AlertPopup", parent);
    rect.sizeDelta = {860, 640};
    GameObject& root = rect.gameObject();
    // Alpha 0 keeps this image unseen; the visible panel is the separate Frame child.
    root.AddComponent<Engine::Image>().color = {1, 1, 1, 0};
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Engine::Animator>().entryState = "Open";
    auto& popup = root.AddComponent<AlertPopup>();

    // Far larger than any screen, so the opening scale never shows its edge.
    Engine::RectTransform& backdrop = Engine::CreateUiObject("Backdrop", &root);
    backdrop.sizeDelta = {6000, 8000};
    backdrop.gameObject().AddComponent<Engine::Image>().color = kDim;
    Engine::RectTransform& frame = Engine::CreateUiObject("Frame", &root);
    frame.sizeDelta = {860, 640};
    frame.gameObject().AddComponent<Engine::Image>().sprite = "UI/PopupPanel";

    // The rows must fit the 640-unit frame: the title spans y 165 to 275, the body -110 to 150 and
    // the OK button -285 to -155, so none of them overlap.
    Engine::Text& title = MakeLabel(&root, "Title", {0, 220}, {700, 110}, 64, "Alert", kGold);
    title.bold = true;
    Engine::Text& body = MakeLabel(&root, "Body", {0, 20}, {740, 260}, 44, "", Engine::Color::White());
    popup.titleText = &title;
    popup.bodyText = &body;

    AnimatedButton& ok = MakeAnimatedButton(&root, "OkButton", {0, -220}, {360, 130}, {}, "OK");
    Dress(ok, "UI/Button");
    // Centred at (390, 280), the 120-unit button reaches x 450 and y 340, overhanging the frame's
    // corner at (430, 320) by 20 units each way.
    AnimatedButton& close = MakeAnimatedButton(&root, "CloseButton", {390, 280}, {120, 120}, {}, "");
    Dress(close, "UI/Close");
    // The listeners hold a Ref and look the popup up on each click, so a click that arrives after
    // the popup is gone does nothing.
    Engine::Ref<AlertPopup> self(&popup);
    for (AnimatedButton* button : {&ok, &close}) {
        button->onClick.AddListener([self] {
            if (AlertPopup* p = self.get()) p->Close();
        });
    }
    return root;
}

GameObject& BuildSoundManager(GameObject* parent) {
    GameObject& root = Engine::CreateGameObject("SoundManager", parent);
    auto& pool = root.AddComponent<ObjectPool>();
    pool.initialSize = kEffectPlayers;
    // The pool calls this for each player and passes the object to parent it to, so the lambda
    // must not depend on anything local to this builder.
    pool.sourceBuilder = [](GameObject* poolObject) -> GameObject& {
        GameObject& player = Engine::CreateGameObject("SoundFx", poolObject);
        player.AddComponent<Engine::AudioSource>();
        player.AddComponent<SoundFx>();
        return player;
    };
    root.AddComponent<SoundManager>().sounds = EffectClips();
    return root;
}

GameObject& BuildBackgroundMusic(GameObject* parent) {
    GameObject& root = Engine::CreateGameObject("BackgroundMusic", parent);
    auto& source = root.AddComponent<Engine::AudioSource>();
    source.loop = true;
    source.playOnAwake = true;  // enabling the player again resumes its track
    auto& music = root.AddComponent<BackgroundMusic>();
    music.menuBgSound = MenuMusicClips();
    music.IngameBgSound = IngameMusicClips();
    return root;
}

}  // namespace

void RegisterCoreTemplates() {
    Engine::Engine& engine = Engine::Engine::Get();
    engine.RegisterTemplate(std::string(kAlertPopupTemplate), BuildAlertPopup);
    engine.RegisterTemplate(std::string(kSoundManagerTemplate), BuildSoundManager);
    engine.RegisterTemplate(std::string(kBackgroundMusicTemplate), BuildBackgroundMusic);
}

void CreateAudioManagers() {
    // Each manager is checked on its own, so a missing one is made without duplicating the other.
    if (!SoundManager::instance) Engine::Instantiate(kSoundManagerTemplate);
    if (!BackgroundMusic::instance) Engine::Instantiate(kBackgroundMusicTemplate);
}

}  // namespace Lumora::Core
