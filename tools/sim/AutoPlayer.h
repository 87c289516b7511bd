#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/sim/Bot.h"
#include "tools/sim/MovePlayer.h"
#include "tools/sim/SimOptions.h"

namespace Lumora::Platform {
class HeadlessHost;
}
namespace Lumora::Game::Common {
class VediveVuravManager;
}

namespace Lumora::Tools::Sim {

// What one played level came to. `nextLevel`, `lives` and `coins` are read back from the store once
// the level's end has been written there; `score` and `stars` are the attempt's own, for a win those
// its result was saved with.
struct LevelReport {
    int level = 0;
    bool won = false;
    // Moves spent: matching and combo swaps.
    int moves = 0;
    int score = 0;
    int stars = 0;
    int nextLevel = 0;
    int lives = 0;
    int coins = 0;
};

// What the engine holds, counted when a level has just been laid out, and before that once the
// previous level's scene is gone.
struct EngineFigures {
    // Game objects and components alive, wherever they are.
    std::size_t liveObjects = 0;
    // Those in the scene trees; any other would be lost to the run.
    std::size_t inScenes = 0;
    // Those in the scene trees but not below an object pool.
    std::size_t outsidePools = 0;
    // Copies the object pools made.
    std::size_t pooledObjects = 0;
    std::size_t routines = 0;
    std::size_t tweens = 0;
};

struct AutoplayTotals {
    int played = 0;
    int won = 0;
    int lost = 0;
    int moves = 0;
    int boosters = 0;
    int switches = 0;
    int idles = 0;
    int regenerations = 0;
    int continues = 0;
    int invariantFailures = 0;
    // Swaps refused or ignored, boosters refused for want of stock or applied to nothing.
    int refused = 0;
    int livesRefilled = 0;
    int livesWaitedFor = 0;
    // The most the engine held between two levels, and just after a level was laid out.
    EngineFigures betweenLevelsMax;
    EngineFigures levelStartMax;
};

// Plays whole levels back to back with a seeded bot: from the stored next level (level 1 again past
// the last level file), continuing or losing when the limit runs out, checking the board's rules every
// time it comes to rest. Each level gets a fresh scene, as a level start does.
class AutoPlayer {
public:
    // The store, the resources and the host's templates (PrepareSimHost) must be in place.
    AutoPlayer(Platform::HeadlessHost& host, const SimOptions& options, std::ostream& out, std::ostream& err);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays the levels and prints a line for each and the summary; returns the exit status.
    int Run(int levels);

    const AutoplayTotals& totals() const { return totals_; }
    // Called as each level's line is printed.
    std::function<void(const LevelReport&, const EngineFigures& atStart, const EngineFigures& before)>
        onLevelEnd;

private:
    struct LevelPlay;

    int ChooseLevel() const;
    // A player out of lives buys a refill, or comes back once the next life is due.
    void EnsureALife();
    // Nothing to go on, else the exit status that ends the run.
    std::optional<int> PlayLevel(int number);
    // Once the last level's scene is gone: nothing of it may be left (objects outside the scenes,
    // routines, tweens, more objects outside the pools than after the first level).
    void CheckNothingLeft(int number, const EngineFigures& before);
    // The board never came to rest after `after`: a broken rule that ends the run.
    void ReportNoRest(const LevelPlay& play, const std::string& after);
    // The board came to rest: checks its rules. False when one is broken.
    bool CheckQuietBoard(LevelPlay& play, const std::string& after);
    enum class LimitChoice { Continued, Lost, Stuck };
    // The limit ran out: pays or watches for more, or loses.
    LimitChoice ContinueOrLose(LevelPlay& play);
    void Tally(const PlayedMove& played, LevelPlay& play);
    using Fields = std::vector<std::pair<std::string_view, std::int64_t>>;
    // "head N word name value ...", or a JSON object of the same with the word as "result"; without a
    // head, only the fields.
    void PrintLine(std::string_view head, std::string_view word, const Fields& fields);
    void Report(const LevelReport& report);
    void PrintSummary();
    EngineFigures CountEngine() const;

    Platform::HeadlessHost& host_;
    const SimOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    Bot bot_;
    Game::Common::VediveVuravManager* manager_ = nullptr;
    AutoplayTotals totals_;
    // The level after the last one played, for when the stored next level has no file.
    int cursor_ = 1;
    bool seeded_ = false;
    // Objects outside the pools between levels, once the first level has brought in what lives on.
    std::optional<std::size_t> persistentObjects_;
};

// `lumora-sim --autoplay N` on a host whose store and resources are set; returns the exit status.
int RunAutoplay(Platform::HeadlessHost& host, const SimOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace Lumora::Tools::Sim
