/*
 * Runs a prize wheel, from the price of a spin to the handing over of the prize. The popup checks
 * the coins or the free day, draws the winning segment, stores the charge and the prize owed, then
 * fires that segment's animator trigger. SpinWheel turns to the rest angle and reports the end,
 * upon which the popup grants the prize, clears the record and opens the prize card. A record left
 * by an earlier run goes through GivePendingPrize. The segment number links widgets, items,
 * triggers and the record, so their orders must agree.
 */
#include "game/popups/SpinWheelPopup.h"

#include <cmath>

#include "core/SoundManager.h"
#include "core/ToastMessage.h"
#include "game/common/CoinsSystem.h"
#include "game/common/DailyRules.h"
#include "game/common/ProgressKeys.h"
#include "game/common/RewardGrant.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/RewardedAds.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/engine/Store.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

using Common::DailyBonusKeys::DateLastSpin;
using Common::DailyBonusKeys::NumSpins;
using Common::DailyBonusKeys::SpinPrizePending;

namespace {

const Common::GameConfiguration* Config() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    return manager ? &manager->gameConfig : nullptr;
}

void PlaySound(std::string_view name) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(name);
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.get()) o->SetActive(shown);
}

void ShowPrize(Core::BaseScene& scene, const Common::RewardItem& prize) {
    scene.OpenPopup<SpinWheelPrizePopup>(std::string(SpinWheelPopup::kSpinWheelPrizePopup),
                                         [prize](SpinWheelPrizePopup& popup) { popup.SetPrize(prize); });
}

// Gives the prize and ends its pending record as one change, then restarts the map's chest.
Common::RewardItem GivePrize(const Common::SpinWheelItem& item) {
    Common::RewardItem given;
    {
        // The batch ends with this block, before ChestClick runs. If the record outlived the
        // grant, GivePendingPrize would give the same prize a second time.
        const Engine::Store::Batch batch;
        given = Common::GrantReward(item);
        SpinPrizePending.Delete();
    }
    if (Scenes::LevelScene* map = Scenes::LevelScene::instance.get()) map->ChestClick();
    return given;
}

}  // namespace

void SpinWheelWidget::Fill(const Common::SpinWheelItem& item) {
    if (Engine::Image* image = itemImage.get()) image->sprite = RewardSprite(itemSprites, item.type);
    if (Engine::Text* text = amountText.get()) text->text = std::to_string(item.amount);
}

float SpinWheel::SpinShare(float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const float a = kSpeedUpShare;
    // A quadratic start that meets a cubic ease-out with the same speed, so the wheel never jerks.
    const float d = 1.0f / ((1 - a) * (1 - a) * (1 + 0.5f * a));
    // c and d follow from asking both curves for the same height and slope at t = a. For example,
    // a = 0.2 gives d of about 1.42 and c of about 6.82; at t = 0.2 the start yields 6.82 * 0.04 =
    // 0.273 and the ease-out 1 - 1.42 * 0.512 = 0.273. The share must lie strictly between 0 and
    // 1, as either end makes one of the divisions a division by zero.
    const float c = 3 * d * (1 - a) * (1 - a) / (2 * a);
    if (t < a) return c * t * t;
    const float rest = 1 - t;
    return 1 - d * rest * rest * rest;
}

float SpinWheel::RestRotation(int segment) {
    // Turning clockwise by the whole turns and then the way from the segment's place round to the top.
    const float toTop = std::fmod(360.0f - SegmentPlace(segment), 360.0f);
    // The fmod above turns 360 into 0, so a segment placed at the top gets whole turns only. A
    // place of 90 degrees gives toTop 270, and SegmentAt works back from the final angle to 90.
    return -(static_cast<float>(kTurns) * 360.0f + toTop);
}

int SpinWheel::SegmentAt(float rotation) {
    // A clockwise turn of the wheel by t brings the segment placed at -t to the top.
    float place = std::fmod(rotation, 360.0f);
    // fmod keeps the sign of the rotation, and the wheel turns to negative angles: -270 becomes 90
    // here.
    if (place < 0) place += 360.0f;
    // The remainder closes the circle: with eight segments of 45 degrees, a place of 350 rounds to
    // 8 and counts as segment 0.
    const int segment = static_cast<int>(std::lround(place / kSegmentAngle)) % kSegments;
    return segment;
}

void SpinWheel::Awake() {
    Engine::Animator* animator = gameObject().GetComponent<Engine::Animator>();
    if (!animator) return;
    for (int segment = 0; segment < kSegments; ++segment) {
        // Each segment gets its own state, whose end angle is worked out now and captured by
        // value. The state bears the name of the trigger that Spin fires for the same segment.
        const float end = RestRotation(segment);
        animator->AddState(std::string(SpinWheelPopup::kSegmentTriggers[static_cast<std::size_t>(segment)]),
                           {kSpinTime, false, true, [end](float progress) {
                                Engine::AnimationPose pose;
                                pose.rotation = end * SpinShare(progress);
                                return pose;
                            }});
    }
    Engine::Ref<SpinWheel> self(this);
    // A finished state is reported whatever its name; OnSpinWheelAnimationFinished drops those
    // that belong to no spin by checking isSpinning.
    animator->onStateFinished.AddListener([self](const std::string&) {
        if (SpinWheel* wheel = self.get()) {
            if (SpinWheelPopup* owner = wheel->popup.get()) owner->OnSpinWheelAnimationFinished();
        }
    });
}

void SpinWheel::Update() {
    const int segment = SegmentAt(transform().localRotation());
    const SpinWheelPopup* owner = popup.get();
    if (owner && owner->isSpinning && lastSegment_ >= 0 && segment != lastSegment_) {
        if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("WheelTick");
    }
    // Updated on idle frames too, so a spin starts from the segment really at the top. Several
    // segments passed within one frame make a single tick.
    lastSegment_ = segment;
}

void SpinWheelPopup::OnCreated() {
    instance = Engine::Ref<SpinWheelPopup>(this);
}

void SpinWheelPopup::OnDestroy() {
    // Another popup may have taken the slot since, and its entry must stay.
    if (instance.get() == this) instance = nullptr;
}

std::array<SpinWheelWidget*, SpinWheel::kSegments> SpinWheelPopup::Segments() const {
    // This order is the segment numbering: place i shows spinWheelItems[i] and is the target of
    // kSegmentTriggers[i]. Swapping two widgets would show one prize and give another.
    return {blueDarkItem.get(), greenItem.get(), yellowItem.get(), orangeItem.get(),
            pinkItem.get(),     redItem.get(),   purpleItem.get(), blueLightItem.get()};
}

void SpinWheelPopup::SetInfo(const std::vector<Common::SpinWheelItem>& items, int cost) {
    spinWheelItems = items;
    const auto segments = Segments();
    // Stops at the shorter list: items beyond the segments are not shown, and a short list leaves
    // the remaining widgets as they were.
    for (std::size_t i = 0; i < segments.size() && i < items.size(); ++i) {
        if (segments[i]) segments[i]->Fill(items[i]);
    }
    if (Engine::Text* text = costText.get()) text->text = std::to_string(cost);
}

void SpinWheelPopup::OnOpened() {
    ShowAvailability();
}

void SpinWheelPopup::ShowAvailability() {
    const bool free = Common::DailyRules::IsFreeSpinDay(DateLastSpin.Get(), Engine::Clock::Now());
    SetShown(watchVideoBtn, !free && UI::RewardedAds::VideoAvailable());
    if (free) {
        MakeSpinFree();
    } else {
        ShowPaidPrice();
    }
}

void SpinWheelPopup::MakeSpinFree() {
    isFreeSpin = true;
    SetShown(coinImage, false);
    if (Engine::Text* text = costText.get()) text->gameObject().SetActive(false);
    SetShown(freeText, true);
    // Restarts the count from which ShowPaidPrice works out the price. Spin adds 1 afterwards, so
    // the price that follows a free spin is based on a count of 1.
    NumSpins.Set(0);
}

void SpinWheelPopup::ShowPaidPrice() {
    const Common::GameConfiguration* config = Config();
    spinCost = config ? Common::DailyRules::SpinPrice(NumSpins.Get(), config->spinWheelCost,
                                                      config->spinWheelCostIncrement)
                      : 0;
    SetShown(coinImage, true);
    SetShown(freeText, false);
    if (Engine::Text* text = costText.get()) {
        text->gameObject().SetActive(true);
        text->text = std::to_string(spinCost);
    }
}

void SpinWheelPopup::OnSpinButtonPressed() {
    if (isSpinning || isClosing()) return;
    if (!isFreeSpin && Common::LivesKeys::NumCoins.Get() < spinCost) {
        // Too few coins: nothing is charged and the wheel stays still.
        Core::ToastMessage::Show(Platform::Locale::Text("SpinWheelNoCoins"));
        Close();
        return;
    }
    Spin();
}

void SpinWheelPopup::OnCloseButtonPressed() {
    if (!isSpinning) Close();
}

// Expects the caller to have settled that the spin is free or the coins suffice; the wallet is not
// checked again here.
void SpinWheelPopup::Spin() {
    if (spinWheelItems.size() < SpinWheel::kSegments) return;
    isSpinning = true;
    // The winner is drawn before anything moves, and the animation merely leads to it.
    selectedItem = Engine::Random::Range(0, SpinWheel::kSegments);
    {
        // The price, the spin's count and day, and the prize owed land as one change: a crash during the
        // spin leaves the prize to be given on the map's next start, never the coins spent for nothing.
        const Engine::Store::Batch batch;
        if (!isFreeSpin) {
            const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
            if (manager && manager->coinsSystem) {
                manager->coinsSystem->SpendCoins(spinCost);
            } else {
                Common::LivesKeys::NumCoins.Add(-spinCost);
            }
        }
        NumSpins.Add(1);
        DateLastSpin.Set(Engine::Clock::Now());
        // Only the segment number is stored. GivePendingPrize looks it up in the configuration's
        // list, while a normal finish uses the items from SetInfo, so both lists must match.
        SpinPrizePending.Set(selectedItem);
    }
    PlaySound(isFreeSpin ? "BoosterAward" : "CoinsPopButton");
    SetShown(watchVideoBtn, false);
    if (Core::AnimatedButton* button = spinButton.get()) {
        button->interactable = false;
        if (auto* image = button->gameObject().GetComponent<Engine::Image>())
            image->sprite = spinButtonTurningSprite;
    }
    if (Engine::Animator* animator = wheelAnimator.get())
        animator->SetTrigger(kSegmentTriggers[static_cast<std::size_t>(selectedItem)]);
}

void SpinWheelPopup::OnSpinWheelAnimationFinished() {
    if (!isSpinning) return;
    Close();
    const Common::RewardItem given = GivePrize(spinWheelItems[static_cast<std::size_t>(selectedItem)]);
    isSpinning = false;
    isFreeSpin = false;
    ShowPaidPrice();
    PlaySound("BuyPopButton");
    if (Core::BaseScene* scene = parentScene.get()) ShowPrize(*scene, given);
}

bool SpinWheelPopup::WatchVideoToEarnExtraSpin() {
    // A video that ends while the wheel turns would take the spin paid for.
    if (isSpinning || isClosing()) return false;
    isFreeSpin = false;
    MakeSpinFree();
    Spin();
    return true;
}

void SpinWheelPopup::RegisterVideoSpin() {
    UI::RewardedAds::SetGrant(UI::RewardedAds::RewardType::extraspin, [](UI::RewardedAds& asker) {
        // The popup above the asking button takes the reward; with none there, or with a spin
        // under way, the grant reports false.
        SpinWheelPopup* popup = UI::FindInParents<SpinWheelPopup>(asker.gameObject());
        return popup && popup->WatchVideoToEarnExtraSpin();
    });
}

void SpinWheelPopup::Update() {
    if (Engine::Text* text = spinTimer.get()) {
        const Scenes::LevelScene* map = Scenes::LevelScene::instance.get();
        text->text = map ? map->MySpinWheelTimer() : std::string();
        // Equal values mean the line does not fit the text: it is shown while the text is empty,
        // or hidden while there is some. SetActive is thus called only when something changes, not
        // on every frame.
        if (Engine::GameObject* line = chestCountdown.get(); line && line->activeSelf() == text->text.empty())
            line->SetActive(!text->text.empty());
    }
}

void SpinWheelPopup::GivePendingPrize(Core::BaseScene& scene) {
    if (!SpinPrizePending.Exists()) return;
    const int segment = SpinPrizePending.Get();
    const Common::GameConfiguration* config = Config();
    // Without a configuration the prize is kept for a later start.
    if (!config) return;
    // A list shortened since the spin can leave the number outside it, say 7 with six items. Such
    // a record names no prize, so it is dropped and not met again at the next start.
    if (segment < 0 || segment >= static_cast<int>(config->spinWheelItems.size())) {
        SpinPrizePending.Delete();
        return;
    }
    ShowPrize(scene, GivePrize(config->spinWheelItems[static_cast<std::size_t>(segment)]));
}

void SpinWheelPrizePopup::SetPrize(const Common::RewardItem& prize) {
    if (Engine::Image* picture = image.get()) picture->sprite = RewardSprite(sprites, prize.type);
    if (Engine::Text* label = text.get()) label->text = std::to_string(prize.amount);
}

void SpinWheelPrizePopup::OnOpened() {
    if (Engine::Image* picture = image.get()) {
        if (auto* pop = picture->gameObject().GetComponent<Engine::Animator>()) pop->SetTrigger("Pop");
    }
}

// Nothing is granted here: GivePrize has run before this card is opened, so the button only
// dismisses it.
void SpinWheelPrizePopup::OnButtonPressed() {
    Close();
}

}  // namespace Lumora::Game::Popups
