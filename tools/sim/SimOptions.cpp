/*
 * Turns the simulator's arguments into a SimOptions and prints the help, both driven by the one
 * table kOptions. ParseSimOptions finds the row of each argument, hands the argument after it to
 * the row's apply function and, once all are read, checks which options may go together. An apply
 * function writes straight into the options or returns the text of its refusal, which ends the
 * parse. SimSynopsis and SimUsage walk the same rows, so a new row shows up in the help by itself.
 * Replays come back through ParseSimOptions too, so the values ReplayFields writes must stay
 * readable here.
 */
#include "tools/sim/SimOptions.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "game/common/EnumNames.h"
#include "tools/sim/SimReplay.h"

namespace Lumora::Tools::Sim {

namespace {

// Applies an option's value; returns why the value is refused, or nothing.
using ApplyOption = std::optional<std::string> (*)(SimOptions&, std::string_view);

// Appends to the same list as --moves, --booster and --idle, so the place on the command line is
// the place in play. Only the form is checked here: the board's size is not known until the level
// is loaded, so a cell outside it is left to MovePlayer::CheckCells.
std::optional<std::string> AddSwitch(SimOptions& options, std::string_view value) {
    const auto move = ParseMove(value);
    if (!move) return "--switch '" + std::string(value) + "' is not x1,y1>x2,y2 (non-negative cell numbers)";
    SimAction action;
    action.kind = SimAction::Kind::Switch;
    action.move = *move;
    options.actions.push_back(action);
    return std::nullopt;
}

// Splits at the first '=': Bomb=3 gives the name Bomb and the count 3. Without an '=' find returns
// npos, substr takes the whole value as the name, and the count stays -1, so the value is refused
// even when the name is a booster's.
std::optional<std::string> SetStock(SimOptions& options, std::string_view value) {
    const auto equals = value.find('=');
    const std::string_view name = value.substr(0, equals);
    const auto type = Game::Common::ParseEnum<Game::Common::BoosterType>(name);
    int count = -1;
    if (equals != std::string_view::npos) {
        const std::string_view number = value.substr(equals + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
        // from_chars stops at the first character that does not fit, so the end has to be compared
        // as well: 3x parses as 3 but leaves the x over. An empty number or one too large for an
        // int comes back as an error.
        if (error != std::errc() || end != number.data() + number.size()) count = -1;
    }
    if (!type || count < 0) {
        return "--stock is TYPE=N (Lollipop, Bomb, Switch or ColorBomb; N a non-negative integer), not '" +
               std::string(value) + "'";
    }
    // A type given twice keeps its last count. A count of 0 is stored too and differs from leaving
    // the type out, which keeps what the store holds.
    options.stock[*type] = count;
    return std::nullopt;
}

std::optional<std::string> AddIdle(SimOptions& options, std::string_view value) {
    constexpr double kMaxIdleSeconds = 3600;
    double seconds = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Written as !(seconds >= 0) so that nan, which from_chars accepts, is refused: its
    // comparisons are false, and seconds < 0 would let it through. inf is stopped by the upper
    // limit.
    if (error != std::errc() || end != value.data() + value.size() || !(seconds >= 0) ||
        seconds > kMaxIdleSeconds) {
        return "--idle needs seconds from 0 to 3600, not '" + std::string(value) + "'";
    }
    SimAction action;
    action.kind = SimAction::Kind::Idle;
    action.idleSeconds = seconds;
    options.actions.push_back(action);
    return std::nullopt;
}

std::optional<std::string> SetAutoplay(SimOptions& options, std::string_view value) {
    // The limit is spelled out again in the message below and in the help row of --autoplay;
    // change them together.
    constexpr int kMaxLevels = 1'000'000;
    int levels = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), levels);
    // 0 is refused because autoplayLevels uses it for no autoplay: let through, --autoplay 0 would
    // fall into the ordinary run and ask for a --level.
    if (error != std::errc() || end != value.data() + value.size() || levels < 1 || levels > kMaxLevels) {
        return "--autoplay needs a number of levels from 1 to 1000000, not '" + std::string(value) + "'";
    }
    options.autoplayLevels = levels;
    return std::nullopt;
}

// One option that takes one value. The views do not own their text, so they must point at text
// that lives as long as the table, as the literals do. A line break in help is allowed: SimUsage
// indents the lines after it.
struct OptionRule {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
    ApplyOption apply;
};

// Named arrays, since a string literal cannot be a template argument of type const char*; SetFile
// needs the address of an object with static storage to build its message.
constexpr char kRecordOption[] = "--record";
constexpr char kReplayOption[] = "--replay";
constexpr char kDumpSceneOption[] = "--dump-scene";

// A file the run writes or reads, opened as given.
template <std::string SimOptions::*file, const char* option>
std::optional<std::string> SetFile(SimOptions& options, std::string_view value) {
    // An empty name is how SimOptions says that no file was given, so taking one would silently
    // run without the recording, playback or dump asked for.
    if (value.empty()) return std::string(option) + " needs a file name";
    options.*file = value;
    return std::nullopt;
}

// The help prints the rows in this order. --help has no row, as it takes no value. The array size
// has to follow the rows: with a size too large the rest get an empty name and a null apply, which
// an empty argument would then match and call.
constexpr std::array<OptionRule, 15> kOptions = {{
    {"--level", "FILE", "level file to set up (a level record in JSON); required",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         options.levelFile = value;
         return std::nullopt;
     }},
    {"--config", "FILE", "configuration file (default: the game's own game_configuration)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         options.configFile = value;
         return std::nullopt;
     }},
    {"--seed", "N", "seed of the random generator, a non-negative integer (default 0)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         std::uint64_t seed = 0;
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
         // from_chars takes no minus sign for an unsigned type, so -1 is refused here and does not
         // wrap to a huge seed. The full 64-bit range is accepted.
         if (error != std::errc() || end != value.data() + value.size()) {
             return "--seed needs a non-negative integer, not '" + std::string(value) + "'";
         }
         options.seed = seed;
         return std::nullopt;
     }},
    {"--format", "text|json", "output format (default text)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         if (value == "text") {
             options.format = OutputFormat::Text;
         } else if (value == "json") {
             options.format = OutputFormat::Json;
         } else {
             return "--format is text or json, not '" + std::string(value) + "'";
         }
         return std::nullopt;
     }},
    {"--moves", "\"x1,y1>x2,y2 ...\"",
     "moves to play in turn, each a drag from cell (x1, y1) onto cell (x2, y2);\n"
     "a cell is column,row from the top left",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         std::string error;
         auto moves = ParseMoves(value, error);
         if (!moves) return "--moves: " + error;
         // Nothing is added unless the whole list parsed, so a bad move does not leave the moves
         // before it behind. A second --moves adds to the list and does not replace it.
         for (const CellMove& move : *moves) options.actions.push_back({SimAction::Kind::Move, move});
         return std::nullopt;
     }},
    {"--booster", "TYPE@x,y",
     "arm the booster (Lollipop, Bomb or ColorBomb) on its button, then tap\n"
     "cell (x, y)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         std::string error;
         auto action = ParseBoosterTap(value, error);
         if (!action) return "--booster: " + error;
         options.actions.push_back(*action);
         return std::nullopt;
     }},
    {"--switch", "x1,y1>x2,y2", "arm the switch booster, then drag from cell (x1, y1) onto (x2, y2)",
     AddSwitch},
    {"--idle", "S", "wait S seconds of game time without a touch", AddIdle},
    {"--stock", "TYPE=N",
     "own N of the booster TYPE (Lollipop, Bomb, Switch or ColorBomb) when\n"
     "the level starts (default: what the store holds)",
     SetStock},
    {"--stop-after", "pass|settle",
     "print after the last move's first resolution pass, before anything falls,\n"
     "or once the board has come to rest (default settle)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         if (value == "settle") {
             // settle is also the default, so spelling it out beside --autoplay is accepted; only
             // pass trips the check there.
             options.stopAfter = StopAfter::Settle;
         } else if (value == "pass") {
             options.stopAfter = StopAfter::Pass;
         } else {
             return "--stop-after is pass or settle, not '" + std::string(value) + "'";
         }
         return std::nullopt;
     }},
    {"--data-dir", "DIR",
     "keep the player's progress (stars, best scores, next level) in the store\n"
     "in DIR (default: a store in memory, gone when the run ends)",
     [](SimOptions& options, std::string_view value) -> std::optional<std::string> {
         if (value.empty()) return std::string("--data-dir needs a folder");
         options.dataDir = value;
         return std::nullopt;
     }},
    {kRecordOption, "FILE",
     "record the run as a replay file: the seed, clock, the store's values,\n"
     "these options and every frame's input",
     SetFile<&SimOptions::recordFile, kRecordOption>},
    {kReplayOption, "FILE",
     "play a replay file back on a store in memory: it gives every other\n"
     "option; only --dump-scene may go with it",
     SetFile<&SimOptions::replayFile, kReplayOption>},
    {kDumpSceneOption, "FILE", "write the scene's objects as JSON to FILE when the run ends",
     SetFile<&SimOptions::dumpSceneFile, kDumpSceneOption>},
    {"--autoplay", "N",
     "play N whole levels (1 to 1000000) back to back with a seeded bot, from\n"
     "the stored next level; prints a line per level and a summary",
     SetAutoplay},
}};

// Matches the whole argument only, so neither --seed=7 nor a shortened name is found. The pointer
// leads into the constant table and stays valid; null means unknown.
const OptionRule* FindOption(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

}  // namespace

// Ends in one of three ways: help asked for, an error text, or the options. They are built in a
// local and moved into the result as the last step, so no refusal hands out a half-filled set.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Tested only where an option name is due; in --level --help the second word is the file
        // name.
        if (arg == "--help" || arg == "-h") {
            parsed.helpRequested = true;
            return parsed;
        }
        const OptionRule* rule = FindOption(arg);
        if (!rule) {
            parsed.error = "unknown argument '" + std::string(arg) + "'";
            return parsed;
        }
        if (i + 1 >= args.size()) {
            parsed.error = std::string(arg) + " needs a value (" + std::string(rule->valueName) + ")";
            return parsed;
        }
        // ++i moves onto the value and the loop's own step moves past it: with --seed 7 --level
        // a.json the names are read at 0 and 2, the values at 1 and 3.
        if (auto refused = rule->apply(options, args[++i])) {
            parsed.error = std::move(*refused);
            return parsed;
        }
    }
    // Tested first because a replay brings its own level or autoplay: the rules below would refuse
    // a command line that only names the replay file.
    if (!options.replayFile.empty()) {
        // Goes by the raw arguments, as the options cannot show everything that was given: --seed
        // 0 leaves them just as they were.
        parsed.error = RefuseBesideReplay(args);
        if (!parsed.error.empty()) return parsed;
    } else if (options.autoplayLevels > 0) {
        // The bot picks the levels, its own moves and its own stock.
        if (!options.levelFile.empty() || !options.actions.empty() || !options.stock.empty() ||
            options.stopAfter != StopAfter::Settle) {
            parsed.error =
                "--autoplay plays the game's own levels: it takes no --level, --moves, --booster, "
                "--switch, --idle, --stock or --stop-after";
            return parsed;
        }
    } else if (options.levelFile.empty()) {
        parsed.error = "--level FILE is required (or --autoplay N)";
        return parsed;
    }
    parsed.options = std::move(options);
    return parsed;
}

std::string SimSynopsis() {
    std::string synopsis = "usage: lumora-sim";
    for (const OptionRule& rule : kOptions) {
        const std::string text = std::string(rule.name) + " " + std::string(rule.valueName);
        synopsis += rule.name == "--level" ? " " + text : " [" + text + "]";
    }
    return synopsis + "\n       lumora-sim --replay FILE [--dump-scene FILE]\n";
}

std::string SimUsage() {
    std::string usage = SimSynopsis() + "\n";
    usage += "Sets a level up as a level start does, plays the moves given and prints the board.\n\n";
    // Help texts start in one column; a long option name puts its help on the next line.
    constexpr std::size_t kHelpColumn = 24;
    const std::string indent(kHelpColumn, ' ');
    for (const OptionRule& rule : kOptions) {
        std::string left = "  " + std::string(rule.name) + " " + std::string(rule.valueName);
        // The 2 keeps a gap before the help. --level FILE comes to 14 characters with its indent
        // and is padded to 24; --stop-after pass|settle comes to 26, so its help moves to the next
        // line.
        if (left.size() + 2 > kHelpColumn) {
            left += "\n" + indent;
        } else {
            left.resize(kHelpColumn, ' ');
        }
        std::string help(rule.help);
        // The search goes on from at + 1, just behind the break handled; the inserted text is only
        // spaces, so each break is indented once.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
            help.insert(at + 1, indent);
        }
        usage += left + help + "\n";
    }
    // From here the text is fixed and does not follow the table. Changes to the output, the cell
    // codes, the exit statuses or the options that --autoplay allows have to be made here by hand.
    usage +=
        "\nWithout --moves, --booster, --switch or --idle the board is printed as the level starts. With\n"
        "them, play starts (a time level's countdown and the idle hint run) and they are played in the\n"
        "order given, --moves, --booster, --switch and --idle mixed freely. Each move is sent as a\n"
        "touch: a press on its first cell, a drag onto the second, a release. A booster is armed on its\n"
        "button, then its cell is pressed and released; the switch is armed, then dragged as a move.\n"
        "A booster the player has none of is refused (its button opens the shop). After each, time runs\n"
        "until the board has come to rest. --stock may be given once per booster type.\n"
        "\nText output: 'score S limit L result R', then one line per row from the top; each cell is a "
        "piece\n"
        "code (R G B O P Y candy, suffix h/v striped or w wrapped, * colour bomb, M marshmallow, C "
        "chocolate,\n"
        "U unbreakable, c cherry, m watermelon, . empty, # hole), optionally '/' and an element code\n"
        "(H honey, I ice, s weak syrup, S strong syrup). R is playing, won, out_of_moves or out_of_time.\n"
        "JSON output: width, height, cells (rows of cell codes), score, limitType, limit, possibleSwaps\n"
        "(pairs of [x, y] cells), matches (the matches one resolution pass would take), collected (the\n"
        "level's counters by name and destroyedAllChocolates), goals (text and complete), result, stars\n"
        "(of a won level, else 0), moves (in order; a move has from, to and outcome: match, combo,\n"
        "refused or ignored; a booster has booster, at and outcome; a switch has booster Switch, from,\n"
        "to and outcome; a booster's outcome is used, refused when none is owned, or ignored when the\n"
        "tap applied nothing) and sounds (the effects the last move, booster or switch played, in order).\n"
        "After an --idle: hint (the cells of the hint shown at its end, [] for none) and regenerated\n"
        "(whether the board was made anew during the wait).\n\n"
        "With --autoplay N a seeded bot plays N whole levels back to back instead: each the stored next\n"
        "level while resources/Levels/<n>.json exists, else on from level 1 (a lost level is played\n"
        "again), each laid out afresh. It plays matching swaps, swaps that may be refused, boosters and\n"
        "the switch from a stock it gets at each level start, and idle waits; out of moves or time it\n"
        "sometimes continues (paying the price when it has the coins, else as after a video), else it\n"
        "loses; out of lives it buys a refill or waits for the next life. The board's rules are checked\n"
        "every time it comes to rest, and between levels nothing of the last one may be left (objects\n"
        "outside the scenes, routines, tweens, more objects outside the pools than after the first\n"
        "level). Once a level's end is stored, a line is printed and flushed:\n"
        "  level L won|lost moves M score S stars T next_level X lives V coins C\n"
        "(M moves spent, S and T the attempt's score and stars; X, V and C read back from the store:\n"
        "next_level as stored, 0 before any). Then the summary:\n"
        "  played P won W lost L moves M boosters B switches S idles I regenerations R continues C\n"
        "  invariant_failures F refused X lives_refilled Y lives_waited_for Z\n"
        "  objects_between_levels_max O objects_at_level_start_max A pooled_max Q\n"
        "(on one line). With --format json each is one JSON object on a line, with the same names and\n"
        "the level line's result as \"result\". --seed, --format, --config, --data-dir, --record and\n"
        "--dump-scene (the last level's end) apply.\n\n"
        "A replay holds the seed, the clock, the store's values before the run, the options as header\n"
        "fields, checksums of the level and configuration files and every frame's touch. Playing it\n"
        "runs those options again on a store in memory with the file's values, and checks each frame's\n"
        "touch against the recorded one; a level or configuration file changed since is refused.\n\n"
        "Exit status: 0 success, 1 the --record or --dump-scene file cannot be written, 2 usage error\n"
        "(also a move or booster naming a cell outside the board, or a replay file that is damaged, of\n"
        "another program or format version, has a field lumora-sim refuses or names a changed file), 3 the "
        "level or "
        "configuration\n"
        "failed to load, 4 the board broke one of its rules once a matching or combo move or a used\n"
        "booster had settled (a cell left empty, a piece in two cells or off its cell, a piece neither on\n"
        "the board nor in its pool), or an action never let it come to rest; the message names the action\n"
        "and the rule. 5 a replay's playback did not make the recorded touches on the recorded frames.\n"
        "With --autoplay: 3 a level failed to load, 4 a rule was broken, a board never came to rest or a\n"
        "level never ended (the message names the level and the bot's action).\n";
    return usage;
}

}  // namespace Lumora::Tools::Sim
