/*
 * Pops a word of praise up over the board: it picks the word, plays the sound, grows the text,
 * fades it and hides the object. A new call may come while the last one is still showing, so it
 * first resets what that one left behind.
 */
#include "game/ui/ComplimentText.h"

#include "core/SoundManager.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::UI {

void ComplimentText::SetComplimentType(Common::ComplimentType type) {
    Engine::Text* shown = complimentImage.get();
    // Without a label nothing happens at all, not even the sound.
    if (!shown) return;
    switch (type) {
        case Common::ComplimentType::Good:
            shown->text = Word("play.good");
            break;
        case Common::ComplimentType::Super:
            shown->text = Word("play.super");
            break;
        case Common::ComplimentType::Yummy:
            shown->text = Word("play.yummy");
            break;
        case Common::ComplimentType::Revidez:
            break;
    }
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("ComplimentText");
    Engine::GameObject& object = gameObject();
    object.SetActive(true);
    Engine::Tweens::Cancel(object);
    object.transform().SetLocalScale({0.3f, 0.3f, 1});
    // The previous fade may have left the text transparent.
    shown->color.a = 1;
    Engine::Tweens::ScaleTo(object, {1, 1, 1}, 0.35f).SetEase(Engine::Ease::OutBack);
    // The fade starts at 1.2 - 0.3 = 0.9 seconds and ends just as the object is hidden.
    Engine::Tweens::AlphaTo(*shown, 0.0f, 0.3f).SetDelay(kShownSeconds - 0.3f);
    // A pending hide from an earlier call would cut this one short.
    CancelInvoke("Hide");
    Invoke(
        "Hide", [this] { gameObject().SetActive(false); }, kShownSeconds);
}

}  // namespace Lumora::Game::UI
