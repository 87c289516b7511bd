/*
 * Builds the reward pages in code: the seven-day calendar, the welcome gift, the social rewards
 * and the scratch card, plus a developer scene that opens each from a button. Every page builder
 * makes a frame, adds the page's controller, hands it the widgets it works with, connects the
 * clicks and leaves the panel hidden. Registration stores the builders under template names, which
 * the developer scene then instantiates. It also gives the remote configuration a hook that asks
 * the calendar to show itself.
 */
#include "services/RewardScreens.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/Settings.h"
#include "game/common/GameEnums.h"
#include "game/common/Loader.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Canvas.h"
#include "services/DailyBonusController.h"
#include "services/RewardPopup.h"
#include "services/SC_TrailCursor.h"
#include "services/ScratchCard.h"
#include "services/TOBUConfigs.h"
#include "services/WelcomeBonus.h"

namespace Lumora::Services {

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Game::UI::MakeImage;
using Game::UI::MakePillButton;
using Game::UI::MakeRect;
using Game::UI::MakeValueLabel;
using Game::UI::MakeWordLabel;

// The lambda keeps a Ref to the target, so a button that outlives its controller does nothing when
// pressed. The call receives the live object as a parameter and needs no pointer of its own.
template <class T, class Call>
void OnClick(Core::AnimatedButton& button, T& target, Call call) {
    Engine::Ref<T> ref = target;
    button.onClick.AddListener([ref, call] {
        if (T* live = ref.get()) call(*live);
    });
}

// ----- the seven-day calendar -----

constexpr std::array<int, 7> kCalendarRewards{20, 30, 40, 50, 75, 100, 200};

// Returns the outer holder, not the panel. The controller's lists are filled side by side in one
// loop, so index i means day i + 1 in all of them; a widget left out for one day would shift every
// later day in that list.
GameObject& BuildDailyBonusCalendar(GameObject* parent) {
    // The controller stays live (so the remote configuration finds it) while its panel is hidden.
    GameObject& holder = MakeRect("DailyBonusCalendar", parent, {0, 0}, {1080, 1920}).gameObject();
    auto& calendar = holder.AddComponent<DailyBonusController>();
    const Game::UI::PopupFrame frame =
        Game::UI::MakePopupFrame("DailyBonusPanel", &holder, {1000, 1420}, "rewards.dailyRewardsTitle");
    GameObject& root = *frame.root;
    // The calendar scales itself in and out.
    if (auto* animator = root.GetComponent<Engine::Animator>()) animator->SetEnabled(false);
    // The controller gets the panel and not its own object: hiding the holder would switch off the
    // controller as well.
    calendar.DailyBonusObj = &root;
    calendar.BgSprite = {"UI/CalendarDayReached", "UI/CalendarDay"};
    calendar.BonusTakenSprite = "UI/CoinStackTaken";

    GameObject& days = MakeRect("Calendar", &root, {0, -30}, {960, 1200}).gameObject();
    // The same object that parents the day cells, so the controller can hide or show all seven at
    // once, apart from the frame and the collected message.
    calendar.oldRewardPopup = &days;
    for (int i = 0; i < static_cast<int>(kCalendarRewards.size()); ++i) {
        // The index is fixed at 6, so it goes together with a table of seven amounts. With more
        // entries, day 7 would still take the centre place and the chest.
        const bool last = i == 6;
        // Six days fill two rows of three and the last stands alone below. Day 5 has i = 4, so i %
        // 3 = 1 gives x = 0 and the second row gives y = -30. Rows lie 360 apart, which leaves 20
        // between cells 340 high.
        const Vec2 at = last ? Vec2{0, -390}
                             : Vec2{-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 330.0f : -30.0f};
        const Vec2 size{280, 340};
        const std::string name = "Day" + std::to_string(i + 1);
        Engine::Image& cell = MakeImage(name.c_str(), &days, "UI/CalendarDay", at, size);
        GameObject& cellObject = cell.gameObject();
        Engine::Text& title =
            MakeValueLabel("DayLabel", &cellObject, {0, 128}, {260, 60}, 38, Game::UI::kInkPlum);
        title.text = Game::UI::FormatWord("rewards.dayNumber", std::to_string(i + 1));
        calendar.DayBonusImage.emplace_back(MakeImage("DayBonusImage", &cellObject,
                                                      last ? "UI/CoinChest" : "UI/CoinStack", {0, 30},
                                                      last ? Vec2{200, 150} : Vec2{150, 130}));
        calendar.DayBonusImage.back()->preserveAspect = true;
        calendar.CoinsImg.emplace_back(MakeImage("CoinsImg", &cellObject, "UI/Coin", {-62, -62}, {54, 54}));
        Engine::Text& amount =
            MakeValueLabel("BonusText", &cellObject, {26, -62}, {150, 60}, 44, Game::UI::kInkPlum);
        amount.alignment = Engine::TextAnchor::MiddleLeft;
        calendar.Text_Bonus.emplace_back(amount);
        // The tick is placed from the cell's size, near its upper right corner: 280 / 2 - 48 = 92
        // and 340 / 2 - 48 = 122. It follows if the size changes.
        GameObject& tick =
            MakeImage("TickMark", &cellObject, "UI/Tick", {size.x / 2 - 48, size.y / 2 - 48}, {90, 90})
                .gameObject();
        tick.SetActive(false);
        calendar.TickMark.emplace_back(tick);
        // Banner and collect button take the same place at y = -132, so a cell has room for just
        // one of them at a time. Both start hidden, and the controller holds a reference to each.
        Engine::Image& banner =
            MakeImage("TomorrowBanner", &cellObject, "UI/TomorrowBanner", {0, -132}, {250, 70});
        MakeWordLabel("Label", &banner.gameObject(), "rewards.tomorrow", {0, 2}, {230, 60}, 32);
        banner.gameObject().SetActive(false);
        calendar.TomorrowBanner.emplace_back(banner.gameObject());
        Core::AnimatedButton& collect = Game::UI::WithClickSound(MakePillButton(
            "CollectButton", &cellObject, "UI/Button", {0, -132}, {240, 84}, "rewards.collect"));
        OnClick(collect, calendar, [](DailyBonusController& c) { c.CollecctBonus(); });
        collect.gameObject().SetActive(false);
        // This list also sets the number of days, as DayCount returns its size, so each cell has
        // to add exactly one button.
        calendar.BtnCollect.emplace_back(collect);
    }
    // The amounts come from the same table that set the number of cells, so there is one amount
    // per collect button.
    calendar.Rewards1.assign(kCalendarRewards.begin(), kCalendarRewards.end());

    // Added to the panel after the day cells, so it is drawn over them.
    GameObject& collected =
        MakeImage("CollectedPopup", &root, "UI/PopupPanel", {0, 0}, {760, 700}).gameObject();
    // The message takes the taps that land on it, so they do not go through to a collect button
    // lying underneath.
    collected.GetComponent<Engine::Image>()->raycastTarget = true;
    MakeWordLabel("YouGot", &collected, "rewards.youGot", {0, 230}, {640, 90}, 54, Game::UI::kInkGold);
    MakeImage("CoinImage", &collected, "UI/CoinStack", {0, 60}, {220, 190}).preserveAspect = true;
    calendar.dayrewardTxt =
        &MakeValueLabel("RewardText", &collected, {0, -100}, {500, 100}, 80, Game::UI::kInkGold);
    Core::AnimatedButton& ok =
        MakePillButton("OkButton", &collected, "UI/Button", {0, -240}, {360, 130}, "rewards.ok");
    OnClick(ok, calendar, [](DailyBonusController& c) { c.DailyRewardColectd_OkaybtnClicked(); });
    collected.SetActive(false);
    calendar.dailyrewardCollecteddPopup = &collected;

    if (frame.closeButton)
        OnClick(*frame.closeButton, calendar, [](DailyBonusController& c) { c.CloseBtnClicked(); });
    // Only the panel is hidden. The holder stays active and the controller on it can still be
    // found and asked.
    root.SetActive(false);
    return holder;
}

// ----- the welcome gift -----

GameObject& BuildWelcomeBonus(GameObject* parent) {
    const Game::UI::PopupFrame frame =
        Game::UI::MakePopupFrame("WelcomeBonus", parent, {900, 1180}, "rewards.welcomeTitle");
    GameObject& root = *frame.root;
    auto& gift = root.AddComponent<WelcomeBonus>();
    // The frame's own close button is taken away, which leaves the take and OK buttons as the ways
    // to answer the gift.
    if (frame.closeButton) frame.closeButton->gameObject().SetActive(false);
    MakeImage("Glow", &root, "UI/LevelShine", {0, 200}, {560, 560});
    MakeImage("GiftBox", &root, "UI/GiftBox", {0, 200}, {400, 400}).preserveAspect = true;
    MakeWordLabel("WelcomeText", &root, "rewards.welcomeText", {0, -60}, {760, 120}, 44);
    GameObject& amountRow = MakeRect("Amount", &root, {0, -170}, {420, 100}).gameObject();
    MakeImage("CoinImage", &amountRow, "UI/Coin", {-120, 0}, {90, 90});
    Engine::Text& amount =
        MakeValueLabel("AmountText", &amountRow, {50, 0}, {260, 100}, 70, Game::UI::kInkGold);
    amount.alignment = Engine::TextAnchor::MiddleLeft;
    // The number is read from the component, so the label shows the amount the gift itself holds
    // and no second constant has to be kept in step.
    amount.text = std::to_string(gift.welcomeBonusAmount);
    gift.amountText = &amount;

    GameObject& burst = MakeRect("CoinParticles", &root, {0, 200}, {10, 10}).gameObject();
    auto& particles = burst.AddComponent<Engine::ParticleSystem>();
    // The burst must not start just because the page appears; the gift gets a reference and can
    // start it at the right moment.
    particles.playOnAwake = false;
    // Particles move in the popup's own space, so they stay with it when it moves or scales.
    particles.worldSpace = false;
    particles.sprite = "UI/Coin";
    gift.coinParticles = &particles;

    Core::AnimatedButton& take =
        MakePillButton("TakeButton", &root, "UI/Button", {0, -330}, {500, 150}, "rewards.take");
    OnClick(take, gift, [](WelcomeBonus& g) { g.TakeBounusBtn(); });
    Core::AnimatedButton& ok = Game::UI::WithClickSound(
        MakePillButton("OkButton", &root, "UI/ButtonBlue", {0, -480}, {300, 110}, "rewards.ok"));
    OnClick(ok, gift, [](WelcomeBonus& g) { g.OkaybtnClicked(); });
    root.SetActive(false);
    return root;
}

// ----- social rewards -----

struct SocialRow {
    // This name does double work: it starts the names of the row's objects and is the text a tap
    // sends to RewardPopup::OnButtonClicked. It has to equal the button name in that class's
    // table, or the tap matches no service and nothing happens.
    const char* name;
    const char* icon;
    const char* wordId;
    const char* linkSetting;
    int amount;
};
// The order has to match the three member lists in the builder and the service table of
// RewardPopup, since all of them are joined by index alone.
constexpr std::array<SocialRow, 4> kSocialRows{{
    {"FbLike", "UI/SocialLike", "rewards.socialLike", "social/pageLink", 100},
    {"Subscribe", "UI/SocialPlay", "rewards.socialSubscribe", "social/channelLink", 100},
    {"Instagram", "UI/SocialCamera", "rewards.socialFollow", "social/photosLink", 100},
    {"Twitter", "UI/SocialBird", "rewards.socialFollow", "social/postsLink", 100},
}};

// One loop fills the popup's separate named members through pointers to members, so row i sets the
// label, button, link and amount of service i without a branch for each service.
GameObject& BuildSocialRewards(GameObject* parent) {
    const Game::UI::PopupFrame frame =
        Game::UI::MakePopupFrame("SocialRewards", parent, {960, 1300}, "rewards.socialTitle");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<RewardPopup>();
    Engine::Ref<Engine::Text> RewardPopup::*labels[] = {&RewardPopup::FbLikeText, &RewardPopup::SubscribeText,
                                                        &RewardPopup::instagramText,
                                                        &RewardPopup::twitterText};
    Engine::Ref<Core::AnimatedButton> RewardPopup::*buttons[] = {
        &RewardPopup::fbLikeBtn, &RewardPopup::subscribeBtn, &RewardPopup::instagramBtn,
        &RewardPopup::twitterBtn};
    std::string RewardPopup::*links[] = {&RewardPopup::FBPageLink, &RewardPopup::YoutubeChannelLink,
                                         &RewardPopup::InstaPageLink, &RewardPopup::twitterPageLink};
    MakeWordLabel("SocialText", &root, "rewards.socialText", {0, 470}, {800, 90}, 40);
    for (std::size_t i = 0; i < kSocialRows.size(); ++i) {
        const SocialRow& row = kSocialRows[i];
        // Rows step down by 210 and are 190 high, which leaves a gap of 20: the four centres are
        // at 300, 90, -120 and -330.
        const float y = 300.0f - 210.0f * static_cast<float>(i);
        GameObject& line =
            MakeImage((std::string(row.name) + "Row").c_str(), &root, "UI/RewardRow", {0, y}, {860, 190})
                .gameObject();
        MakeImage("Icon", &line, row.icon, {-330, 0}, {150, 150});
        MakeImage("CoinImage", &line, "UI/Coin", {-180, 0}, {70, 70});
        Engine::Text& amount = MakeValueLabel((std::string(row.name) + "Text").c_str(), &line, {-60, 0},
                                              {160, 80}, 50, Game::UI::kInkPlum);
        amount.alignment = Engine::TextAnchor::MiddleLeft;
        popup.*labels[i] = &amount;
        Core::AnimatedButton& button = MakePillButton((std::string(row.name) + "Button").c_str(), &line,
                                                      "UI/Button", {225, 0}, {370, 130}, row.wordId);
        // The lambda keeps its own string, and OnButtonClicked takes a view of it that is needed
        // only during the call.
        const std::string name = row.name;
        OnClick(button, popup, [name](RewardPopup& p) { p.OnButtonClicked(name); });
        popup.*buttons[i] = &button;
        popup.AllBottomBtns.emplace_back(button);
        // The link is read once, while the page is built. A setting that is absent gives an empty
        // link, which the popup refuses as a web address, so that row pays nothing.
        popup.*links[i] = Core::Settings::String(row.linkSetting, "");
        popup.SocialAmounts[i] = row.amount;
    }
    if (frame.closeButton)
        OnClick(*frame.closeButton, popup, [](RewardPopup& p) { p.OnButtonClicked("CloseBtn"); });
    root.SetActive(false);
    // The page placed last is the one the remote configuration shows and hides.
    if (TOBUConfigs* configs = TOBUConfigs::instance.get()) configs->RewardsPopup = &root;
    return root;
}

// ----- the scratch card -----

GameObject& BuildScratchMark(GameObject* parent) {
    // The turn is drawn each time this builder runs, in whole degrees from 0 to 179, as the upper
    // end is left out of the draw.
    Engine::Image& mark = MakeImage("ScratchMark", parent, "UI/ScratchMark", {0, 0}, {96, 96});
    // Scratches lie every way.
    mark.gameObject().transform().SetLocalRotation(static_cast<float>(Engine::Random::Range(0, 180)));
    return mark.gameObject();
}

// The order in which the card's parts are added is the order in which they are drawn: back, prize
// picture, amount, cover, marks. The prize has to come before the cover, or it would be visible
// before any scratching.
GameObject& BuildScratchCard(GameObject* parent) {
    const Game::UI::PopupFrame frame =
        Game::UI::MakePopupFrame("ScratchCard", parent, {940, 1040}, "rewards.scratchTitle");
    GameObject& root = *frame.root;
    auto& card = root.AddComponent<ScratchCard>();
    MakeWordLabel("ScratchHint", &root, "rewards.scratchHint", {0, 330}, {800, 90}, 44);
    Engine::RectTransform& area = MakeRect("Card", &root, {0, -60}, {720, 540});
    card.cardArea = &area;
    // The back takes the taps that fall on the card, so they stop at this page and do not reach
    // what lies behind it.
    MakeImage("CardBack", &area.gameObject(), "UI/ScratchPrizeBack", {0, 0}, {720, 540}).raycastTarget = true;
    card.rewardImg = &MakeImage("RewardImage", &area.gameObject(), "UI/Coin", {0, 50}, {250, 250});
    card.rewardImg->preserveAspect = true;
    card.num =
        &MakeValueLabel("RewardAmount", &area.gameObject(), {0, -170}, {500, 110}, 80, Game::UI::kInkGold);
    card.cardFront =
        &MakeImage("CardFront", &area.gameObject(), "UI/ScratchCover", {0, 0}, {720, 540}).gameObject();
    // The marks get an empty parent of their own above the cover. It has the card's size and
    // centre, so a position measured on the card is also valid for a mark, and the marks can be
    // handled together.
    card.marks = &MakeRect("Marks", &area.gameObject(), {0, 0}, {720, 540}).gameObject();
    // The button is passed on twice, as a click that closes the card and as an object the card can
    // show or hide. Without a close button in the frame, the card's reference stays unset.
    if (frame.closeButton) {
        OnClick(*frame.closeButton, card, [](ScratchCard& c) { c.CloseBtnClicked(); });
        card.closeButton = &frame.closeButton->gameObject();
    }
    root.AddComponent<SC_TrailCursor>();
    root.SetActive(false);
    return root;
}

// ----- the developer screen -----

void BuildRewardsScene() {
    // The scene starts from nothing, so it makes the sound managers, loader, camera and canvas
    // that the pages expect around them. The canvas comes before the title and the pages because
    // it is their parent.
    Core::CreateAudioManagers();
    Engine::CreateGameObject("Loader").AddComponent<Game::Common::Loader>();
    GameObject& cameraObject = Engine::CreateGameObject("Main Camera");
    cameraObject.AddComponent<Engine::Camera>();
    GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    Game::UI::MenuWidgets::MakeStretched(&canvas, "Background").AddComponent<Engine::Image>().sprite =
        "UI/HomeBackground";
    MakeWordLabel("Title", &canvas, "rewards.rewardScreensTitle", {0, 760}, {900, 120}, 64,
                  Game::UI::kInkGold);

    // The pages are made by template name, so RegisterRewardScreens must have run. A result can be
    // null, and each later use tests for that.
    GameObject* calendar = Engine::Instantiate(RewardScreens::kDailyBonusCalendar, &canvas);
    GameObject* welcome = Engine::Instantiate(RewardScreens::kWelcomeBonus, &canvas);
    GameObject* social = Engine::Instantiate(RewardScreens::kSocialRewards, &canvas);
    GameObject* scratch = Engine::Instantiate(RewardScreens::kScratchCard, &canvas);

    struct Entry {
        const char* name;
        const char* wordId;
        std::function<void()> action;
    };
    // The button actions run long after this function has returned. They capture Refs, which turn
    // null when a page is destroyed, where a plain pointer would be left dangling.
    Engine::Ref<GameObject> welcomeRef = welcome, socialRef = social, scratchRef = scratch;
    Engine::Ref<DailyBonusController> calendarRef =
        calendar ? calendar->GetComponent<DailyBonusController>() : nullptr;
    const Entry entries[] = {
        {"ShowDailyBonusButton", "rewards.devDailyBonus",
         [calendarRef] {
             // The calendar is asked rather than shown, so its panel appears only when a reward is
             // on offer, and after the controller's delay.
             if (calendarRef) calendarRef->CheckDailyBonus();
         }},
        {"ShowWelcomeBonusButton", "rewards.devWelcomeBonus",
         [welcomeRef] {
             // Whether the gift is due is asked at each press, not when the scene is built, so the
             // answer follows what happened in between.
             if (welcomeRef && WelcomeBonus::Due()) welcomeRef->SetActive(true);
         }},
        {"ShowSocialRewardsButton", "rewards.devSocialRewards",
         [socialRef] {
             if (socialRef) socialRef->SetActive(true);
         }},
        {"ShowScratchCardButton", "rewards.devScratchCard",
         [scratchRef] {
             if (scratchRef) scratchRef->SetActive(true);
         }},
    };
    // The centres run from 420 down in steps of 200: 420, 220, 20 and -180. With a height of 150
    // that leaves 50 between buttons.
    float y = 420;
    for (const Entry& entry : entries) {
        Core::AnimatedButton& button = Game::UI::WithClickSound(
            MakePillButton(entry.name, &canvas, "UI/ButtonBlue", {0, y}, {640, 150}, entry.wordId));
        button.onClick.AddListener(entry.action);
        y -= 200;
    }
    // The pages lie above the menu.
    for (GameObject* page : {calendar, welcome, social, scratch}) {
        // The pages were created before the buttons and would otherwise be drawn beneath them.
        // Moving them in this order leaves the scratch card on top.
        if (page) page->SetAsLastSibling();
    }
}

}  // namespace

// Has to run before one of these names is instantiated or the scene is opened. The builders are
// only stored here; a page comes into being when its template is asked for.
void RegisterRewardScreens(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(RewardScreens::kDailyBonusCalendar), BuildDailyBonusCalendar);
    engine.RegisterTemplate(std::string(RewardScreens::kWelcomeBonus), BuildWelcomeBonus);
    engine.RegisterTemplate(std::string(RewardScreens::kSocialRewards), BuildSocialRewards);
    engine.RegisterTemplate(std::string(RewardScreens::kScratchCard), BuildScratchCard);
    engine.RegisterTemplate(std::string(RewardScreens::kScratchMark), BuildScratchMark);
    engine.RegisterScene(std::string(RewardScreens::kScene), BuildRewardsScene);
    // The remote configuration asks for the calendar on the level map until seven days are collected.
    TOBUConfigs::hooks().showDailyRewards = [] {
        DailyBonusController* calendar = DailyBonusController::myScript.get();
        // The hook can be called where no calendar exists, and then does nothing. With six days
        // collected the count is 6 and the seventh is still asked for; at 7 the asking stops.
        if (!calendar || Game::Common::GameEnums::DailyRewardDays.Get() > 6) return;
        // The map's own daily check opens its popup first; the calendar then waits for it to close.
        calendar->DelayForShowBonus =
            std::max(calendar->DelayForShowBonus, Game::Popups::DailyBonusPopup::kCheckDelay + 0.5);
        // Taking the larger value keeps a longer delay that was already set, and calling the hook
        // again does not add to it. The raised delay stays on the controller afterwards.
        calendar->CheckDailyBonus();
    };
}

}  // namespace Lumora::Services
