/*
 * Brings the finished level map to life: it scrolls to the newest open level, puts the avatar
 * there, starts the menu music and queues the popup offers. Start does the layout in one pass and
 * hands the offers to delayed calls, so they come up over a map that is already in place.
 * WinPopup::fromLevelComplete and VediveVuravManager carry the result of the last level into this
 * scene. The first stays set while an offer waits behind another popup, which is what keeps the
 * retries going.
 */
#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/BackgroundMusic.h"
#include "core/PageReport.h"
#include "game/common/BoosterAnnouncements.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/LevelAvatar.h"
#include "game/ui/LevelButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::Scenes {

using Engine::GameObject;
using Engine::Vec3;
using UI::LevelButton;

namespace {

// Where the button sits in the content, as local coordinates of its object.
Vec3 PlaceOf(const LevelButton& button) {
    return button.gameObject().transform().localPosition();
}

LevelButton* FindButton(GameObject& content, int level) {
    for (const auto& child : content.children()) {
        if (auto* button = child->GetComponent<LevelButton>(); button && button->numLevel == level)
            return button;
    }
    return nullptr;
}

// Relies on child order: the builder adds buttons by ascending level number, so the last one found
// is the highest level. Null when the content holds no button.
LevelButton* LastButton(GameObject& content) {
    LevelButton* last = nullptr;
    for (const auto& child : content.children()) {
        if (auto* button = child->GetComponent<LevelButton>()) last = button;
    }
    return last;
}

}  // namespace

void LevelScene::Awake() {
    instance = Engine::Ref<LevelScene>(this);
}

void LevelScene::OnDestroy() {
    // Only the registered scene clears the pointer, so a map that awoke before this one was
    // destroyed keeps its registration.
    if (instance.get() == this) instance = nullptr;
}

void LevelScene::Start() {
    Core::PageReport::Send(Core::Pagetype::levelselection, 1);
    Engine::ScrollRect* scroll = scrollRect.get();
    // Dragging stays off until arrive runs, so the map can't be pulled away while the avatar is
    // travelling.
    if (scroll) scroll->vertical = false;
    if (rewardedAdButton) rewardedAdButton->SetActive(false);

    GameObject* content = scrollView.get();
    if (content) {
        if (GameObject* made = Engine::Instantiate(avatarTemplate, content))
            avatar_ = Engine::Ref<GameObject>(made);
    }

    const int cur = Common::LevelKeys::NewestOpenLevel();
    LevelButton* target = content ? FindButton(*content, cur) : nullptr;
    // With buttons for 1 to 20 and level 21 open, nothing matches and the avatar rests on 20.
    if (!target && content) target = LastButton(*content);

    if (target && content && scroll) {
        // Bring the button a little below the middle of the view, leaving room for the avatar above it;
        // the content only ever moves down here.
        auto* contentRect = content->GetComponent<Engine::RectTransform>();
        const Engine::RectTransform* view = scroll->viewport
                                                ? scroll->viewport.get()
                                                : scroll->gameObject().GetComponent<Engine::RectTransform>();
        if (contentRect && view) {
            const float viewHeight = view->rect().height;
            // The content hangs from its bottom edge, so a negative y shows higher levels. For a
            // button at y 2830 in a view 1920 high this gives -(2830 - 768) = -2062; for one at
            // 330 it gives 438, which the clamp below turns into 0.
            const float wanted = -(PlaceOf(*target).y - viewHeight * 0.4f);
            // The furthest the content may move before its top edge enters the view: 5600 high in
            // a 1920 view gives -3680. If the view is the taller one this is positive, and the
            // check below then leaves a content at 0 alone.
            const float lowest = -(contentRect->size().y - viewHeight);
            const float goal = std::max(lowest, std::min(0.0f, wanted));
            const Engine::Vec2 at = contentRect->anchoredPosition();
            if (at.y > goal) contentRect->SetAnchoredPosition({at.x, goal});
        }
    }

    GameObject* marker = avatar_.get();
    auto* floater = marker ? marker->GetComponent<UI::LevelAvatar>() : nullptr;
    const Engine::Ref<Engine::ScrollRect> scrollRef = scrollRect;
    // May run after the tween, when the scene's objects could be gone, so it holds Refs and tests
    // each one.
    auto arrive = [scrollRef, floaterRef = Engine::Ref<UI::LevelAvatar>(floater)] {
        if (UI::LevelAvatar* a = floaterRef.get()) a->StartFloatingAnimation();
        if (Engine::ScrollRect* s = scrollRef.get()) s->vertical = true;
    };
    if (marker && target) {
        const Vec3 lift{0, UI::LevelAvatar::kWorldUnit, 0};
        const Vec3 goal = PlaceOf(*target) + lift;
        const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
        LevelButton* won = manager && manager->unlockedNextLevel && content
                               ? FindButton(*content, manager->lastSelectedLevel)
                               : nullptr;
        if (won) {
            marker->transform().SetLocalPosition(PlaceOf(*won) + lift);
            // The avatar lands after 0.5 + 0.8 = 1.3 seconds, before the popup offers at 1.5.
            // Lengthening either time past that lets a popup open over a moving avatar.
            Engine::Tweens::NewSequence()
                .AppendInterval(static_cast<float>(kAvatarMoveDelay))
                .Append(Engine::Tweens::MoveLocalTo(*marker, goal, kAvatarMoveTime))
                .AppendCall(arrive);
        } else {
            marker->transform().SetLocalPosition(goal);
            arrive();
        }
    } else {
        // Without an avatar or a button there is nothing to wait for, but scrolling still has to
        // be switched back on.
        arrive();
    }

    if (Core::BackgroundMusic* music = Core::BackgroundMusic::instance.get()) {
        music->EnableAudioSource();
        music->PlayMenuBg();
    }

    CheckDailyBonus();
    // A prize paid for in a spin the game was closed during.
    Popups::SpinWheelPopup::GivePendingPrize(*this);

    Invoke(
        "OpenStartGamePopup", [this] { OpenStartGamePopup(); }, kAutoPopupDelay);
    Invoke(
        "OpenUnlockBoosterPopup", [this] { OpenUnlockBoosterPopup(); }, kAutoPopupDelay);
}

void LevelScene::OpenStartGamePopup() {
    const int n = Common::LevelKeys::NextLevel.Get();
    // The first four levels never get it.
    if (n < 5) return;
    if (Popups::WinPopup::fromLevelComplete && !OpenPopups().empty()) {
        // A day's bonus or another popup came first: the offer waits for it to close, and is not
        // made twice when the player opened a level's popup meanwhile.
        const std::vector<GameObject*> open = OpenPopups();
        const bool offered = std::any_of(open.begin(), open.end(), [](const GameObject* popup) {
            return popup && popup->GetComponent<Popups::StartGamePopup>();
        });
        if (offered) {
            Popups::WinPopup::fromLevelComplete = false;
        } else {
            // Runs the whole method again, so the level and the open popups are read afresh at
            // each try.
            Invoke(
                "OpenStartGamePopup", [this] { OpenStartGamePopup(); }, kAutoPopupRetry);
        }
        return;
    }
    if (Popups::WinPopup::fromLevelComplete) {
        // These levels announce a booster instead; the flag stays for that.
        if (Common::BoosterAnnouncedAt(n)) return;
        // Set before the popup opens, so the chosen level is already in place for it.
        LevelButton::levelNum = n;
        OpenPopup<Popups::StartGamePopup>(std::string(MapPopups::kStartGame),
                                          [n](Popups::StartGamePopup& popup) { popup.LoadLevelData(n); });
    }
    Popups::WinPopup::fromLevelComplete = false;
}

void LevelScene::OpenUnlockBoosterPopup() {
    const std::optional<Common::BoosterType> announced =
        Common::BoosterAnnouncedAt(Common::LevelKeys::NextLevel.Get());
    if (!announced) return;
    const int booster = Common::BoosterNumber(*announced);
    if (Common::BoosterKeys::BoosterUnlock(booster).Get() != 0) return;
    // Written before the panel is switched on, so whatever runs on activation finds the right
    // booster. The unlock key is only read here, not changed.
    boosterToUnlock = booster;
    if (GameObject* panel = unlockBoosterPopup.get()) panel->SetActive(true);
}

void LevelScene::CheckDailyBonus() {
    Invoke(
        "CheckDailyBonus", [this] { Popups::DailyBonusPopup::CheckDailyBonus(*this); },
        Popups::DailyBonusPopup::kCheckDelay);
}

void LevelScene::OnSpinWheelButtonPressed() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    if (!manager) return;
    OpenPopup<Popups::SpinWheelPopup>(
        std::string(Popups::kSpinWheelPopup), [](Popups::SpinWheelPopup& wheel) {
            if (const Common::VediveVuravManager* m = Common::VediveVuravManager::instance)
                wheel.SetInfo(m->gameConfig.spinWheelItems, m->gameConfig.spinWheelCost);
        });
}

void LevelScene::ChestClick() {
    if (UI::ChestTimer* chest = chestTimer.get()) chest->ChestClick();
}

std::string LevelScene::MySpinWheelTimer() const {
    return chestTimer ? UI::ChestTimer::spinTimer : std::string();
}

}  // namespace Lumora::Game::Scenes
