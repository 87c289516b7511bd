/*
 * Builds the object trees of the daily-bonus popup, the prize wheel and the wheel's prize popup,
 * and registers a builder for each under the name it is opened by. Each builder makes a frame,
 * adds the popup component to its root, creates the widgets and stores references to them in the
 * popup's fields. Button presses reach the popup through listeners that hold a Ref. The builders
 * set only places, sizes and fixed pictures; rewards and amounts are left blank for the popups to
 * fill.
 */
#include "game/popups/DailyRewardTemplates.h"

#include <cmath>
#include <string>

#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/RewardedAds.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"

namespace Lumora::Game::Popups {

using Engine::GameObject;
using Engine::Vec2;
using namespace UI;

namespace {

template <class P>
void OnClick(Core::AnimatedButton& button, P& popup, void (P::*action)()) {
    // The listener keeps a Ref instead of the plain reference, so a click after the popup is
    // destroyed calls nothing.
    Engine::Ref<P> ref(&popup);
    button.onClick.AddListener([ref, action] {
        if (P* p = ref.get()) (p->*action)();
    });
}

constexpr Vec2 kTileSize{200, 260};

DailyBonusWidget& MakeDayTile(GameObject* parent, int day, Vec2 place) {
    // Days count from 0 in code and from 1 in names and word ids: day 0 becomes "Day1" with the
    // word "DailyDay1".
    const std::string name = "Day" + std::to_string(day + 1);
    Engine::Image& bg = MakeImage(name.c_str(), parent, "UI/DailyBonusTileLocked", place, kTileSize);
    GameObject& tile = bg.gameObject();
    auto& widget = tile.AddComponent<DailyBonusWidget>();
    widget.bgImage = &bg;
    MakeWordLabel("DayLabel", &tile, "DailyDay" + std::to_string(day + 1), {0, 92}, {190, 56}, 34);
    // No sprite yet: DailyBonusWidget::Fill sets it from the reward type, along with the amount
    // text.
    widget.itemImage = &MakeImage("ItemImage", &tile, "", {0, 4}, {120, 120});
    widget.amountText = &MakeValueLabel("AmountText", &tile, {0, -86}, {190, 60}, 42, kInkGold);
    // DailyBonusPopup::OnOpened looks for this Animator on the tile object itself to play the
    // "Pop" trigger; without it today's tile stays still.
    tile.AddComponent<Engine::Animator>();
    widget.tickImage = &MakeImage("TickImage", &tile, "UI/Tick", {66, -56}, {70, 70}).gameObject();
    return widget;
}

GameObject& BuildDailyBonusPopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("DailyBonusPopup", parent, {980, 1180}, "DailyBonus");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<DailyBonusPopup>();
    // Collecting is the way out: a close button would forfeit the reward for nothing.
    if (frame.closeButton) frame.closeButton->gameObject().SetActive(false);
    MakeWordLabel("DailyBonusText", &root, "DailyBonusText", {0, 420}, {860, 80}, 40);
    // Four days on the upper row, three on the lower.
    for (int day = 0; day < DailyBonusPopup::kStripDays; ++day) {
        const bool upper = day < 4;
        // Columns are centred on 0. The upper row runs from -1.5 to 1.5, which at 220 a column
        // puts day 0 at x -330 and day 3 at 330. The lower row runs from -1 to 1, so day 4 is at
        // -220 and day 6 at 220.
        const float column = upper ? static_cast<float>(day) - 1.5f : static_cast<float>(day - 4) - 1.0f;
        const Vec2 place{column * 220, upper ? 200.0f : -90.0f};
        // Appended in day order, because SetInfo uses the position in items as the strip day.
        popup.items.emplace_back(&MakeDayTile(&root, day, place));
    }
    Core::AnimatedButton& collect =
        MakePillButton("CollectButton", &root, "UI/Button", {0, -380}, {460, 160}, "DailyCollect");
    OnClick(WithClickSound(collect), popup, &DailyBonusPopup::OnButtonPressed);
    return root;
}

// Segment i sits at i eighths of a turn clockwise from the top, its picture upright towards the rim.
SpinWheelWidget& MakeSegment(GameObject* wheel, int segment) {
    // The angle is measured from the top, so sine gives x and cosine gives y. A quarter turn gives
    // {235, 0}, right of the centre, and angle 0 gives {0, 235}, straight above it.
    const float angle = SpinWheel::SegmentPlace(segment);
    const float radians = angle * Engine::kDegToRad;
    constexpr float kRadius = 235;
    const std::string name =
        std::string(SpinWheelPopup::kSegmentTriggers[static_cast<std::size_t>(segment)]) + "Item";
    Engine::RectTransform& rect =
        MakeRect(name.c_str(), wheel, {kRadius * std::sin(radians), kRadius * std::cos(radians)}, {170, 230});
    // The rotation is the negative of the placement angle, which turns the item's top outwards;
    // its children turn with it because they are placed in its own space.
    rect.gameObject().transform().SetLocalRotation(-angle);
    auto& widget = rect.gameObject().AddComponent<SpinWheelWidget>();
    widget.itemImage = &MakeImage("ItemImage", &rect.gameObject(), "", {0, 30}, {120, 120});
    widget.amountText = &MakeValueLabel("AmountText", &rect.gameObject(), {0, -70}, {160, 64}, 46);
    return widget;
}

GameObject& BuildSpinWheelPopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("SpinWheelPopup", parent, {1000, 1560}, "SpinWheel");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<SpinWheelPopup>();

    MakeImage("WheelShadow", &root, "UI/SpinWheelRim", {0, 170}, {840, 840});
    Engine::Image& disc = MakeImage("Wheel", &root, "UI/SpinWheel", {0, 170}, {760, 760});
    GameObject& wheelObject = disc.gameObject();
    Engine::Animator& animator = wheelObject.AddComponent<Engine::Animator>();
    popup.wheelAnimator = &animator;
    auto& wheel = wheelObject.AddComponent<SpinWheel>();
    // The wheel keeps a link back to the popup, while the popup holds the Animator that sits on
    // the same wheel object.
    wheel.popup = &popup;
    // The position in this list is the segment number, so reordering it would tie a popup field to
    // a different slice. Its length has to match kSegments.
    Engine::Ref<SpinWheelWidget>* fields[SpinWheel::kSegments] = {
        &popup.blueDarkItem, &popup.greenItem, &popup.yellowItem, &popup.orangeItem,
        &popup.pinkItem,     &popup.redItem,   &popup.purpleItem, &popup.blueLightItem};
    // The segments are children of the wheel object, so they turn with it; the glare, hub and
    // pointer hang on the root and stay still.
    for (int i = 0; i < SpinWheel::kSegments; ++i) *fields[i] = &MakeSegment(&wheelObject, i);
    MakeImage("Glare", &root, "UI/SpinWheelGlare", {0, 170}, {760, 760});
    MakeImage("Hub", &root, "UI/SpinWheelHub", {0, 170}, {170, 170});
    MakeImage("Pointer", &root, "UI/SpinWheelPointer", {0, 560}, {130, 160});

    // The button gets no word of its own, because its face has two rows: the label above and the
    // price row below.
    Core::AnimatedButton& spin = MakePillButton("SpinButton", &root, "UI/Button", {0, -350}, {480, 170}, "");
    GameObject& spinObject = spin.gameObject();
    MakeWordLabel("Label", &spinObject, "SpinWheelSpin", {0, 30}, {440, 80}, 60);
    // The free text and the coin with its cost share the row at y -40. The popup holds a reference
    // to each, so it can switch them separately.
    popup.freeText =
        &MakeWordLabel("FreeText", &spinObject, "SpinWheelFree", {0, -40}, {300, 60}, 42, kInkGold)
             .gameObject();
    popup.coinImage = &MakeImage("CoinImage", &spinObject, "UI/Coin", {-50, -40}, {62, 62}).gameObject();
    popup.costText = &MakeValueLabel("CostText", &spinObject, {40, -40}, {160, 60}, 44, kInkGold);
    popup.spinButton = &spin;
    OnClick(WithClickSound(spin), popup, &SpinWheelPopup::OnSpinButtonPressed);

    Core::AnimatedButton& video =
        MakePillButton("WatchVideoButton", &root, "UI/ButtonBlue", {0, -540}, {640, 130}, "");
    MakeWordLabel("Label", &video.gameObject(), "SpinWheelVideo", {0, 4}, {600, 110}, 40);
    auto& ads = video.gameObject().AddComponent<UI::RewardedAds>();
    ads.rewardtype = UI::RewardedAds::RewardType::extraspin;
    // Captured as a Ref for the same reason as in OnClick, which cannot be used here because the
    // target is the ads component and not the popup.
    Engine::Ref<UI::RewardedAds> adsRef(&ads);
    WithClickSound(video).onClick.AddListener([adsRef] {
        if (UI::RewardedAds* a = adsRef.get()) a->ShowRewardedAds();
    });
    popup.watchVideoBtn = &video.gameObject();
    // Starts hidden; the popup reaches it through watchVideoBtn.
    video.gameObject().SetActive(false);

    GameObject& countdown = MakeRect("ChestCountdown", &root, {0, -660}, {760, 60}).gameObject();
    MakeWordLabel("NextChestLabel", &countdown, "SpinWheelNextChest", {-120, 0}, {480, 60}, 38);
    popup.spinTimer = &MakeValueLabel("SpinTimer", &countdown, {210, 0}, {220, 60}, 40, kInkGold);
    popup.chestCountdown = &countdown;
    // The whole row starts hidden as one object, so showing chestCountdown brings back both the
    // label and the timer.
    countdown.SetActive(false);
    if (frame.closeButton)
        OnClick(WithClickSound(*frame.closeButton), popup, &SpinWheelPopup::OnCloseButtonPressed);
    return root;
}

GameObject& BuildSpinWheelPrizePopup(GameObject* parent) {
    const PopupFrame frame = MakePopupFrame("SpinWheelPrizePopup", parent, {820, 860}, "SpinWheelPrize");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<SpinWheelPrizePopup>();
    // With the frame's close button hidden, the collect button is the one wired way out of this
    // popup.
    if (frame.closeButton) frame.closeButton->gameObject().SetActive(false);
    MakeImage("Glow", &root, "UI/LevelShine", {0, 110}, {420, 420});
    popup.image = &MakeImage("PrizeImage", &root, "", {0, 110}, {240, 240});
    // The Animator sits on the picture's own object, so it moves the prize and not the whole
    // popup.
    popup.image->gameObject().AddComponent<Engine::Animator>();
    popup.text = &MakeValueLabel("PrizeText", &root, {0, -100}, {600, 110}, 84, kInkGold);
    Core::AnimatedButton& ok =
        MakePillButton("CollectButton", &root, "UI/Button", {0, -300}, {400, 150}, "DailyCollect");
    OnClick(WithClickSound(ok), popup, &SpinWheelPrizePopup::OnButtonPressed);
    return root;
}

}  // namespace

// The names have to be the ones the popups are opened with: DailyBonusPopup::CheckDailyBonus opens
// by kDailyBonusPopup, so this has to run before the first check.
void RegisterDailyRewardPopups(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kDailyBonusPopup), BuildDailyBonusPopup);
    engine.RegisterTemplate(std::string(kSpinWheelPopup), BuildSpinWheelPopup);
    engine.RegisterTemplate(std::string(SpinWheelPopup::kSpinWheelPrizePopup), BuildSpinWheelPrizePopup);
    SpinWheelPopup::RegisterVideoSpin();
}

}  // namespace Lumora::Game::Popups
