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

constexpr Engine::Color kCream{0.99f, 0.95f, 0.88f, 1};
constexpr Engine::Color kPlum{0.36f, 0.16f, 0.42f, 1};
constexpr Engine::Color kGreen{0.25f, 0.68f, 0.33f, 1};
constexpr Engine::Color kRed{0.86f, 0.3f, 0.32f, 1};

GameObject& BuildAlertPopup(GameObject* parent) {
    Engine::RectTransform& rect = Engine::CreateUiObject("AlertPopup", parent);
    rect.sizeDelta = {860, 640};
    GameObject& root = rect.gameObject();
    root.AddComponent<Engine::Image>().color = kCream;
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Engine::Animator>().entryState = "Open";
    auto& popup = root.AddComponent<AlertPopup>();

    Engine::Text& title = MakeLabel(&root, "Title", {0, 220}, {760, 110}, 64, "Alert", kPlum);
    title.bold = true;
    Engine::Text& body = MakeLabel(&root, "Body", {0, 20}, {760, 260}, 44, "", kPlum);
    popup.titleText = &title;
    popup.bodyText = &body;

    AnimatedButton& ok = MakeAnimatedButton(&root, "OkButton", {0, -220}, {360, 120}, kGreen, "OK");
    AnimatedButton& close = MakeAnimatedButton(&root, "CloseButton", {370, 260}, {96, 96}, kRed, "X");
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
    if (!SoundManager::instance) Engine::Instantiate(kSoundManagerTemplate);
    if (!BackgroundMusic::instance) Engine::Instantiate(kBackgroundMusicTemplate);
}

}  // namespace Lumora::Core
