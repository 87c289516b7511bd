/*
 * Plays levels one after another with a bot, checking the engine between levels and the board
 * during them. Run picks a level; PlayLevel loads an empty scene, counts what the engine still
 * holds, builds the level, then alternates between reading popup requests and playing bot actions
 * until a win or a loss. The store carries lives, coins and the next level from one level to the
 * following one. Broken rules are printed and counted in totals_, and mostly let the run go on;
 * they decide the exit status at the end.
 */
#include "tools/sim/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ObjectPool.h"
#include "game/common/BoardInvariants.h"
#include "game/common/CoinsSystem.h"
#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/GameManagerTemplates.h"
#include "game/common/Level.h"
#include "game/common/LevelResult.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/TilePool.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Store.h"
#include "platform/engine/TweenSystem.h"
#include "platform/headless/HeadlessHost.h"
#include "tools/sim/SimLevelScene.h"
#include "tools/sim/SimRunner.h"

namespace Lumora::Tools::Sim {

namespace {

using Game::Common::GameBoard;
namespace LivesKeys = Game::Common::LivesKeys;
using Game::Scenes::GameScene;
namespace EndPopups = Game::Scenes::EndPopups;

// Each level is laid out in a fresh scene of this name, so nothing of the last one lives on.
constexpr std::string_view kLevelScene = "AutoplayLevel";
// A level the bot has not ended after this many actions counts as one that never ends.
constexpr int kMaxActionsPerLevel = 5000;

// The wall clock of a run starts at a fixed moment (the run's session moves it on with game time, and
// the player moves it when waiting for a life), so lives come back the same way in every run of a seed.
class PinnedClock {
public:
    // The offset is fixed along with the time, so the machine's time zone has no influence on a
    // run.
    PinnedClock() {
        Engine::Clock::SetUtcNow(Engine::DateTime::FromCivil(2026, 1, 1));
        Engine::Clock::SetUtcOffsetSeconds(0);
    }
    // Runs however Run is left, so the fixed time does not leak into later code of the same
    // process.
    ~PinnedClock() { Engine::Clock::UseSystemClock(); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
};

// Adds the object, its components and everything below it.
void CountTree(const Engine::GameObject& object, bool inPool, EngineFigures& figures) {
    // The object itself counts as one, so an object with three components adds 4.
    const std::size_t own = 1 + object.components().size();
    figures.inScenes += own;
    // The flag describes what lies above this object, so the object carrying a pool still counts
    // as outside and only its descendants drop out. A pool object with two components adds 3 here,
    // whether it holds ten copies or a hundred.
    if (!inPool) figures.outsidePools += own;
    // A pool's children are its copies, however many it had to make.
    const bool pool = inPool || object.GetComponent<Core::ObjectPool>() != nullptr;
    for (const auto& child : object.children()) CountTree(*child, pool, figures);
}

bool LevelFileExists(int number) {
    return Engine::Resources::Exists(Game::Common::Level::ResourcePath(number));
}

// Each figure is raised on its own, so the result may combine peaks from different levels.
void KeepLarger(EngineFigures& most, const EngineFigures& now) {
    most.liveObjects = std::max(most.liveObjects, now.liveObjects);
    most.inScenes = std::max(most.inScenes, now.inScenes);
    most.outsidePools = std::max(most.outsidePools, now.outsidePools);
    most.pooledObjects = std::max(most.pooledObjects, now.pooledObjects);
    most.routines = std::max(most.routines, now.routines);
    most.tweens = std::max(most.tweens, now.tweens);
}

}  // namespace

// The state of one attempt at a level, made anew by PlayLevel. Its board and scene are references
// into the scene just laid out, so it must not be used once the next level's scene is loaded.
struct AutoPlayer::LevelPlay {
    LevelPlay(Platform::HeadlessHost& host, int levelNumber, GameBoard& levelBoard, GameScene& levelScene)
        : number(levelNumber), board(levelBoard), scene(levelScene), player(host, levelBoard, levelScene) {}

    int number;
    GameBoard& board;
    GameScene& scene;
    MovePlayer player;
    int actions = 0;
    int moves = 0;
    // Popup requests of the scene already acted on.
    std::size_t requestsSeen = 0;
    // A set-up board may wait for its first refill: its rules hold from its first settle on.
    bool settled = false;
    // The player's running count at the last check; the difference to the current count is what is
    // new since then.
    int regenerationsSeen = 0;
    Game::Common::BoardInvariantChecker checker;
};

// The options and both streams are held by reference and must outlive the player.
AutoPlayer::AutoPlayer(Platform::HeadlessHost& host, const SimOptions& options, std::ostream& out,
                       std::ostream& err)
    : host_(host), options_(options), out_(out), err_(err), bot_(options.seed) {
    // The scene is registered with nothing in it: loading it only gives an empty place, which
    // BuildSimLevelScene fills afterwards.
    host_.engine().RegisterScene(std::string(kLevelScene), [] {});
    Game::Common::RegisterGameManagerTemplates(host_.engine());
    // One manager serves all levels of the run. If its template yields no object, manager_ stays
    // null, and refilling lives and paying for a continue are skipped.
    if (Engine::GameObject* manager = Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName)) {
        manager_ = manager->GetComponent<Game::Common::VediveVuravManager>();
    }
}

AutoPlayer::~AutoPlayer() = default;

int AutoPlayer::Run(int levels) {
    const PinnedClock clock;
    // The tutorials' overlays are not played: the bot has been through them, or the first levels'
    // pieces would wait for them untouchable.
    const Game::Common::IntKey& tutorials = Game::Common::GameEnums::ShowHelp;
    // Only ever raises the stored value, so a store that is already further along keeps its own.
    if (tutorials.Get() < Game::Common::kLastTutorialLevel) tutorials.Set(Game::Common::kLastTutorialLevel);
    int status = kExitSuccess;
    for (int i = 0; i < levels; ++i) {
        if (const std::optional<int> stop = PlayLevel(ChooseLevel())) {
            status = *stop;
            break;
        }
    }
    // A status that stopped the run early takes precedence. Broken rules that let it go on surface
    // only here, and the summary is printed in either case.
    if (status == kExitSuccess && totals_.invariantFailures > 0) status = kExitRuleBroken;
    PrintSummary();
    return status;
}

int AutoPlayer::ChooseLevel() const {
    const int stored = Game::Common::LevelKeys::NewestOpenLevel();
    // The cursor steps in when the stored level has no file, which is the case once the last level
    // has been won.
    return LevelFileExists(stored) ? stored : cursor_;
}

void AutoPlayer::EnsureALife() {
    // A life in hand needs nothing. Without a manager or a lives system nothing can be done
    // either, and the level is started all the same.
    if (LivesKeys::NumLives.Get() > 0 || !manager_ || !manager_->livesSystem) return;
    Game::Common::LivesSystem& lives = *manager_->livesSystem;
    const Game::Common::GameConfiguration& config = manager_->gameConfig;
    if (LivesKeys::NumCoins.Get() >= config.livesRefillCost) {
        lives.RefillLives();
        ++totals_.livesRefilled;
        return;
    }
    // Away from the game until the stored deadline of the next life has passed, then back.
    const auto deadline = LivesKeys::NextLifeTime.Get();
    // Without a stored deadline the full time for one life is waited out.
    const double away = deadline ? deadline->SecondsSince(Engine::Clock::Now()) : config.timeToNextLife;
    // The extra second puts the clock past the deadline rather than on it, and the maximum keeps
    // it from running backwards. A deadline 300 s ahead moves the clock 301 s; one that passed 20
    // s ago moves it 1 s.
    Engine::Clock::Advance(std::max(0.0, away) + 1);
    // Has to follow the clock's move, so that the lives system sees the deadline as passed.
    lives.CheckLives();
    ++totals_.livesWaitedFor;
}

// liveObjects comes from the engine's own count and inScenes from walking the trees. Keeping the
// two independent is what lets CheckNothingLeft find objects that belong to no scene.
EngineFigures AutoPlayer::CountEngine() const {
    EngineFigures figures;
    figures.liveObjects = Engine::Object::LiveCount();
    // The persistent scene is walked too; without it, objects that live on between levels would
    // look lost.
    for (const Engine::Scene* scene : {&host_.engine().activeScene(), &host_.engine().persistentScene()}) {
        for (const auto& root : scene->roots()) CountTree(*root, false, figures);
    }
    for (const Core::ObjectPool* pool : host_.engine().FindObjectsOfType<Core::ObjectPool>(true)) {
        figures.pooledObjects += pool->poolList.size();
    }
    figures.routines = host_.engine().routines().RunningCount();
    figures.tweens = Engine::TweenSystem::For(host_.engine()).ActiveCount();
    return figures;
}

// The order of the first steps matters. Lives are settled before the level begins, the empty scene
// replaces the last level's, and the leftovers are counted before the new level adds its own
// objects.
std::optional<int> AutoPlayer::PlayLevel(int number) {
    EnsureALife();
    SimLevelSource setUp;
    setUp.levelNumber = number;
    setUp.configFile = options_.configFile;
    setUp.stock = bot_.LevelStock();
    // One seed for the whole run: each level draws on from where the last one stopped.
    if (!seeded_) setUp.seed = options_.seed;
    seeded_ = true;

    // From here until BuildSimLevelScene the engine should hold only what lives on between levels,
    // so the count has to be taken in this gap.
    host_.engine().LoadSceneNow(std::string(kLevelScene));
    const EngineFigures before = CountEngine();
    KeepLarger(totals_.betweenLevelsMax, before);
    CheckNothingLeft(number, before);
    if (manager_) manager_->lastSelectedLevel = number;
    const SimLevelScene scene = BuildSimLevelScene(setUp);
    if (!scene.loaded) {
        // The board has said why; a configuration that fails is no fault of the level.
        if (!scene.configurationLoaded) return kExitLoadFailure;
        err_ << "lumora-sim: level " << number << " (" << Game::Common::Level::ResourcePath(number)
             << ") failed to load\n";
        return kExitLoadFailure;
    }
    const EngineFigures atStart = CountEngine();
    KeepLarger(totals_.levelStartMax, atStart);

    LevelPlay play(host_, number, *scene.assembly.board, *scene.assembly.gameScene);
    play.scene.StartGame();
    bool won = false;
    // Each turn first reads the popups requested since the last one, then plays an action. The
    // scene's requests are how the loop learns that the level has ended.
    while (true) {
        const auto& requests = play.scene.popupRequests();
        bool outOfLimit = false;
        // All new requests are read before any is acted on, so a win counts even when the same
        // batch also says that moves or time ran out.
        for (; play.requestsSeen < requests.size(); ++play.requestsSeen) {
            const std::string& path = requests[play.requestsSeen].path;
            won = won || path == EndPopups::kWin;
            outOfLimit = outOfLimit || path == EndPopups::kNoMovesOrTime;
        }
        if (won) break;
        if (outOfLimit) {
            const LimitChoice choice = ContinueOrLose(play);
            if (choice == LimitChoice::Stuck) return kExitRuleBroken;
            if (choice == LimitChoice::Lost) break;
            // Goes back to the popups first: settling after the continue may have won the level or
            // used up the limit again, and the bot must not act before that is known.
            continue;
        }

        // Counts before comparing, so action 5000 is still played and the attempt at one more ends
        // the run.
        if (++play.actions > kMaxActionsPerLevel) {
            err_ << "lumora-sim: level " << number << ": did not end after " << kMaxActionsPerLevel
                 << " actions\n";
            ++totals_.invariantFailures;
            return kExitRuleBroken;
        }
        const SimAction action = bot_.NextAction(play.board);
        // Worded before the action is played, so both the no-rest message and the rule messages
        // can name it.
        const std::string described = Describe(play.actions, action);
        PlayedMove played;
        bool rested = true;
        if (action.kind == SimAction::Kind::Idle) {
            IdleResult idle;
            // If the idle time itself does not end at rest, the second wait is skipped and the
            // failure reported at once.
            rested = play.player.Idle(action.idleSeconds, idle) && play.player.WaitUntilAtRest();
            ++totals_.idles;
        } else {
            rested = action.kind == SimAction::Kind::Move
                         ? play.player.Play(action.move, StopAfter::Settle, played)
                         : play.player.PlayBooster(action, played);
            // Comes before CheckQuietBoard because it sets play.settled, which decides whether the
            // rules are checked at all. An action after which the board does not rest is tallied
            // as well.
            Tally(played, play);
        }
        if (!rested) {
            ReportNoRest(play, described);
            return kExitRuleBroken;
        }
        // The result is not used: a broken rule is printed and counted, and the level goes on.
        CheckQuietBoard(play, described);
    }

    // Empty after a loss, in which case the score is read from the board and the stars are 0.
    const std::optional<GameScene::WinResult>& win = play.scene.winResult();
    LevelReport report;
    report.level = number;
    report.won = won;
    report.moves = play.moves;
    // A won level's result was saved when its popup opened; points that straggle in after it are not.
    report.score = win ? win->score : play.board.gameState.score;
    report.stars = win ? win->stars : 0;
    // What the store holds, not what play set: a write the disk refused is no progress kept.
    const auto saved = [](const Game::Common::IntKey& key) {
        return Engine::Store::GetSavedInt(key.name, key.whenAbsent);
    };
    report.nextLevel = saved(Game::Common::LevelKeys::NextLevel);
    report.lives = saved(LivesKeys::NumLives);
    report.coins = saved(LivesKeys::NumCoins);
    Report(report);
    // A loss repeats the level and a win moves on, wrapping to 1 after the last file. With 50
    // levels, winning 49 gives 50 and winning 50 gives 1.
    cursor_ = !won ? number : LevelFileExists(number + 1) ? number + 1 : 1;
    if (onLevelEnd) onLevelEnd(report, atStart, before);
    return std::nullopt;
}

void AutoPlayer::Tally(const PlayedMove& played, LevelPlay& play) {
    switch (played.outcome) {
        case MoveOutcome::Match:
        case MoveOutcome::Combo:
            ++play.moves;
            ++totals_.moves;
            play.settled = true;
            return;
        case MoveOutcome::Used:
            // The conditional picks the counter itself, not its value, so the increment lands in
            // the totals. Boosters and switches do not count as moves of the level.
            ++(played.action.kind == SimAction::Kind::Switch ? totals_.switches : totals_.boosters);
            play.settled = true;
            return;
        // Neither sets play.settled: an action that was not taken does not show that a set-up
        // board has had its first refill.
        case MoveOutcome::Refused:
        case MoveOutcome::Ignored:
            break;
    }
    ++totals_.refused;
}

void AutoPlayer::CheckNothingLeft(int number, const EngineFigures& before) {
    std::vector<std::string> left;
    if (before.liveObjects != before.inScenes) {
        left.push_back(std::to_string(before.liveObjects - before.inScenes) + " objects outside every scene");
    }
    if (before.routines > 0) left.push_back(std::to_string(before.routines) + " routines still running");
    if (before.tweens > 0) left.push_back(std::to_string(before.tweens) + " tweens still running");
    // The first level brings in the objects that live on (the sound players, the event system); from
    // then on nothing more may stay behind, pools aside.
    if (!persistentObjects_ && totals_.played >= 1) persistentObjects_ = before.outsidePools;
    // The call that sets the baseline compares it with itself and passes. With a baseline of 120,
    // later counts of 118 or 120 pass and 121 is reported.
    if (persistentObjects_ && before.outsidePools > *persistentObjects_) {
        left.push_back(std::to_string(before.outsidePools) + " objects outside the pools, against " +
                       std::to_string(*persistentObjects_) + " after the first level");
    }
    for (const std::string& what : left) {
        err_ << "lumora-sim: before level " << number << " (number " << totals_.played + 1
             << " of the run): " << what << " once the last level's scene was gone\n";
    }
    // Several leftovers before one level are printed separately but count as one failure.
    if (!left.empty()) ++totals_.invariantFailures;
}

void AutoPlayer::ReportNoRest(const LevelPlay& play, const std::string& after) {
    err_ << "lumora-sim: level " << play.number << ", " << after << ": the board did not come to rest within "
         << MovePlayer::kMaxSettleSeconds << " s\n";
    ++totals_.invariantFailures;
}

bool AutoPlayer::CheckQuietBoard(LevelPlay& play, const std::string& after) {
    const int regenerations = play.player.regenerations();
    // Adds only what is new: a count of 3 with 1 already seen adds 2. The next line needs the old
    // value as well, so regenerationsSeen is updated after both.
    totals_.regenerations += regenerations - play.regenerationsSeen;
    play.settled = play.settled || regenerations > play.regenerationsSeen;
    play.regenerationsSeen = regenerations;
    // A board that has not settled yet is passed without a check, so true does not mean that the
    // rules were looked at.
    if (!play.settled) return true;
    const std::vector<std::string> broken = play.checker.Check(play.board);
    for (const std::string& rule : broken) {
        err_ << "lumora-sim: level " << play.number << ", after " << after << ": " << rule << "\n";
    }
    // One failure for each check, however many rules it found broken.
    if (!broken.empty()) ++totals_.invariantFailures;
    return broken.empty();
}

AutoPlayer::LimitChoice AutoPlayer::ContinueOrLose(LevelPlay& play) {
    if (!bot_.WantsToContinue()) {
        play.scene.OpenLosePopup();
        return LimitChoice::Lost;
    }
    // As the offer does: coins when there are enough, else the rewarded video.
    const GameBoard& board = play.board;
    // The price follows what ran out: the time cost for a level limited by time, the moves cost
    // for any other.
    const int price = board.level.limitType == Game::Common::LimitType::Time
                          ? board.gameConfig.extraTimeCost
                          : board.gameConfig.extraMovesCost;
    // Too few coins do not prevent the continue; it goes ahead unpaid. At a price of 10, 10 coins
    // are enough to pay, while with 9 nothing is spent.
    if (manager_ && manager_->coinsSystem && LivesKeys::NumCoins.Get() >= price) {
        manager_->coinsSystem->SpendCoins(price);
    }
    play.scene.Continue();
    ++totals_.continues;
    // Numbered over the whole run, not within the level.
    const std::string described = "continue " + std::to_string(totals_.continues);
    if (!play.player.WaitUntilAtRest()) {
        ReportNoRest(play, described);
        return LimitChoice::Stuck;
    }
    CheckQuietBoard(play, described);
    return LimitChoice::Continued;
}

// A head takes the first field's value as its number, so the fields must not be empty when there
// is one. Head "level", word "won" and the fields level 7, moves 12 give "level 7 won moves 12",
// or {"level":7,"result":"won","moves":12} as JSON.
void AutoPlayer::PrintLine(std::string_view head, std::string_view word, const Fields& fields) {
    if (options_.format == OutputFormat::Json) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        if (!head.empty()) line[std::string(head)] = fields.front().second;
        if (!word.empty()) line["result"] = word;
        for (std::size_t i = head.empty() ? 0 : 1; i < fields.size(); ++i) {
            line[std::string(fields[i].first)] = fields[i].second;
        }
        out_ << line.dump() << '\n';
    } else {
        std::size_t i = 0;
        // Advances past the first field, so the loop below neither repeats it nor omits the space
        // before the next. Without a head the loop starts at 0 and the line opens with the field's
        // name.
        if (!head.empty()) out_ << head << ' ' << fields[i++].second << ' ' << word;
        for (; i < fields.size(); ++i)
            out_ << (i == 0 ? "" : " ") << fields[i].first << ' ' << fields[i].second;
        out_ << '\n';
    }
    // A line tells a watcher that what it reports is stored: it must not wait in a buffer.
    out_.flush();
}

void AutoPlayer::Report(const LevelReport& report) {
    // Counted before the next level is set up, because CheckNothingLeft takes its baseline once
    // one level has been played.
    ++totals_.played;
    ++(report.won ? totals_.won : totals_.lost);
    PrintLine("level", report.won ? "won" : "lost",
              {{"level", report.level},
               {"moves", report.moves},
               {"score", report.score},
               {"stars", report.stars},
               {"next_level", report.nextLevel},
               {"lives", report.lives},
               {"coins", report.coins}});
}

void AutoPlayer::PrintSummary() {
    const AutoplayTotals& t = totals_;
    // The engine maxima are sampled between levels and at their start, so peaks reached during
    // play do not show in them.
    PrintLine({}, {},
              {{"played", t.played},
               {"won", t.won},
               {"lost", t.lost},
               {"moves", t.moves},
               {"boosters", t.boosters},
               {"switches", t.switches},
               {"idles", t.idles},
               {"regenerations", t.regenerations},
               {"continues", t.continues},
               {"invariant_failures", t.invariantFailures},
               {"refused", t.refused},
               {"lives_refilled", t.livesRefilled},
               {"lives_waited_for", t.livesWaitedFor},
               {"objects_between_levels_max", static_cast<std::int64_t>(t.betweenLevelsMax.liveObjects)},
               {"objects_at_level_start_max", static_cast<std::int64_t>(t.levelStartMax.liveObjects)},
               {"pooled_max", static_cast<std::int64_t>(t.levelStartMax.pooledObjects)}});
}

int RunAutoplay(Platform::HeadlessHost& host, const SimOptions& options, std::ostream& out,
                std::ostream& err) {
    // Has to come before the player is made, since its constructor already creates the manager
    // from a template.
    PrepareSimHost(host);
    AutoPlayer player(host, options, out, err);
    return player.Run(options.autoplayLevels);
}

}  // namespace Lumora::Tools::Sim
