#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimatedButton.h"
#include "core/BaseScene.h"
#include "core/Popup.h"
#include "game/common/RewardItem.h"
#include "game/popups/RewardSprites.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

inline constexpr std::string_view kSpinWheelPopup = "Popups/SpinWheelPopup";

class SpinWheelPopup;

// One segment of the wheel: its prize's picture and amount.
class SpinWheelWidget : public Engine::Behaviour {
public:
    RewardSpriteTable itemSprites = DefaultRewardSprites();
    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Text> amountText;

    void Fill(const Common::SpinWheelItem& item);
};

// The turning part of the wheel. Each segment's trigger plays a spin that speeds up, slows down and
// comes to rest with that segment under the pointer at the top; its end tells the popup.
class SpinWheel : public Engine::Behaviour {
public:
    static constexpr int kSegments = 8;
    static constexpr float kSegmentAngle = 360.0f / kSegments;
    static constexpr float kSpinTime = 4.5f;
    // Whole turns before the last partial one.
    static constexpr int kTurns = 5;
    // Share of the spin spent speeding up; the rest slows down.
    static constexpr float kSpeedUpShare = 0.15f;

    Engine::Ref<SpinWheelPopup> popup;

    // The share (0..1) of the whole turn reached at `progress` (0..1) of the spin: speeding up, then
    // slowing down smoothly to a stop at 1.
    static float SpinShare(float progress);
    // The wheel's rotation (degrees, counter-clockwise positive as the transform keeps it) at rest
    // after a spin that lands on `segment`.
    static float RestRotation(int segment);
    // The segment under the pointer for a wheel rotation.
    static int SegmentAt(float rotation);
    // Where segment `segment` sits on the unturned wheel, clockwise from the top.
    static float SegmentPlace(int segment) { return static_cast<float>(segment) * kSegmentAngle; }

protected:
    void Awake() override;
    // Ticks as each segment passes the pointer while the wheel turns.
    void Update() override;

private:
    int lastSegment_ = -1;
};

// The prize wheel: eight prizes from the configuration, a free spin once per local day, then spins for
// coins at a price that rises with each.
class SpinWheelPopup : public Core::Popup {
public:
    // The animation trigger of each segment, in segment order.
    static constexpr std::array<std::string_view, SpinWheel::kSegments> kSegmentTriggers = {
        "BlueDark", "Green", "Yellow", "Orange", "Pink", "Red", "Purple", "BlueLight"};
    static constexpr std::string_view kSpinWheelPrizePopup = "Popups/SpinWheelPrizePopup";

    // The open wheel.
    static inline Engine::Ref<SpinWheelPopup> instance;

    Engine::Ref<Engine::Animator> wheelAnimator;
    // Greyed while the wheel turns.
    Engine::Ref<Core::AnimatedButton> spinButton;
    std::string spinButtonSprite = "UI/Button";
    std::string spinButtonTurningSprite = "UI/ButtonGrey";
    Engine::Ref<Engine::GameObject> coinImage;
    Engine::Ref<Engine::Text> costText;
    // Shown instead of the price while the spin is free.
    Engine::Ref<Engine::GameObject> freeText;
    Engine::Ref<Engine::Text> spinTimer;
    // The chest countdown's line, shown while the chest counts down.
    Engine::Ref<Engine::GameObject> chestCountdown;
    Engine::Ref<Engine::GameObject> watchVideoBtn;
    Engine::Ref<SpinWheelWidget> blueDarkItem;
    Engine::Ref<SpinWheelWidget> greenItem;
    Engine::Ref<SpinWheelWidget> yellowItem;
    Engine::Ref<SpinWheelWidget> orangeItem;
    Engine::Ref<SpinWheelWidget> pinkItem;
    Engine::Ref<SpinWheelWidget> redItem;
    Engine::Ref<SpinWheelWidget> purpleItem;
    Engine::Ref<SpinWheelWidget> blueLightItem;

    std::string dateLastSpinKey = "date_last_spin";
    std::string numSpinsKey = "num_spins";

    std::vector<Common::SpinWheelItem> spinWheelItems;
    bool isSpinning = false;
    int selectedItem = 0;
    bool isFreeSpin = false;
    int spinCost = 0;

    void SetInfo(const std::vector<Common::SpinWheelItem>& items, int cost);
    void OnSpinButtonPressed();
    // Closes the wheel, but not while it turns: the prize is on its way.
    void OnCloseButtonPressed();
    // Called by the wheel when its spin has come to rest.
    void OnSpinWheelAnimationFinished();
    // The reward of a completed video: a free spin at once, and the price sequence starts again. False,
    // giving nothing, while the wheel turns or closes.
    bool WatchVideoToEarnExtraSpin();

    // The segment widgets in segment order.
    std::array<SpinWheelWidget*, SpinWheel::kSegments> Segments() const;

    // Gives a prize paid for in a spin the game was closed during, and shows it on `scene`.
    static void GivePendingPrize(Core::BaseScene& scene);
    // Plugs the extra spin into the rewarded-video dispatcher.
    static void RegisterVideoSpin();

protected:
    void OnCreated() override;
    void OnOpened() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowAvailability();
    void MakeSpinFree();
    void ShowPaidPrice();
    void Spin();
};

// Shows the prize just won; its button closes it.
class SpinWheelPrizePopup : public Core::Popup {
public:
    RewardSpriteTable sprites = DefaultRewardSprites();
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Text> text;

    void SetPrize(const Common::RewardItem& prize);
    void OnButtonPressed();

protected:
    // The prize pops in.
    void OnOpened() override;
};

}  // namespace Lumora::Game::Popups
