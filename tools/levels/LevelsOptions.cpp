/*
 * Turns the command line into one of three results: filled options, a request for help, or the
 * reason it was refused. The first word picks the command, and the rest is read left to right in
 * one pass, where an option may consume the word after it and anything without a leading "--" is a
 * path. The first mistake ends the parse, so options are handed out only when every word was
 * accepted. The usage texts are kept here too and must follow the parser by hand.
 */
#include "tools/levels/LevelsOptions.h"

#include <charconv>

namespace Lumora::Tools::Levels {

namespace {

// The usage text spells this bound out as 100000, so the two change together.
constexpr int kMaxPlays = 100'000;
constexpr int kMaxLevel = 1'000'000;

// Accepts the text only as a whole: an empty text, trailing characters ("7x"), a value too big for
// T and one outside least to most all give nothing. With an unsigned T a minus sign is refused as
// well.
template <class T>
std::optional<T> WholeNumber(std::string_view text, T least, T most) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// "A-B" or "A": levels A to B, both from 1.
bool ParseRange(std::string_view text, LevelsOptions& options) {
    // "3-9" splits into 3 and 9. For "7" there is no dash, so substr takes the whole text and the
    // last level equals the first. "-5" and "3-" leave one side empty and are refused, as is
    // "3-9-12", whose second part is not a plain number.
    const std::size_t dash = text.find('-');
    const auto first = WholeNumber<int>(text.substr(0, dash), 1, kMaxLevel);
    const auto last =
        dash == std::string_view::npos ? first : WholeNumber<int>(text.substr(dash + 1), 1, kMaxLevel);
    // Both bounds are checked before either is stored, so a refused range leaves the options
    // untouched.
    if (!first || !last || *last < *first) return false;
    options.firstLevel = *first;
    options.lastLevel = *last;
    return true;
}

// Leaves `options` empty, which is how a caller tells a refusal from a successful parse.
ParsedLevelsOptions Refuse(std::string error) {
    ParsedLevelsOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedLevelsOptions ParseLevelsOptions(std::span<const std::string_view> args) {
    // The arguments start at the command itself, without the program's name; this test also guards
    // the args[0] reads below.
    if (args.empty()) return Refuse("no command: give check or rate");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        ParsedLevelsOptions parsed;
        parsed.helpRequested = true;
        return parsed;
    }
    LevelsOptions options;
    if (args[0] == "check") {
        options.command = LevelsOptions::Command::Check;
    } else if (args[0] == "rate") {
        options.command = LevelsOptions::Command::Rate;
    } else {
        return Refuse("unknown command '" + std::string(args[0]) + "': give check or rate");
    }
    const bool rate = options.command == LevelsOptions::Command::Rate;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help here wins over whatever follows it, but a mistake further left has already been
        // refused. Directly after an option that needs a value it is taken as that value: "--plays
        // --help" is refused as no number.
        if (arg == "--help" || arg == "-h") {
            ParsedLevelsOptions parsed;
            parsed.helpRequested = true;
            return parsed;
        }
        if (arg.starts_with("--")) {
            if (!rate) return Refuse("check takes no option '" + std::string(arg) + "'");
            if (arg == "--write-manifest") {
                options.writeManifest = true;
                continue;
            }
            // Names are checked before the value is looked for, so an unknown option at the end of
            // the line is reported as unknown, not as lacking a value. A new option with a value
            // must be added here and to the chain below.
            if (arg != "--plays" && arg != "--seed" && arg != "--levels" && arg != "--format")
                return Refuse("unknown option '" + std::string(arg) + "'");
            if (i + 1 >= args.size()) return Refuse(std::string(arg) + " needs a value");
            // Advancing i consumes the value, so the loop does not read it again as a path. A
            // repeated option simply overwrites the earlier value.
            const std::string_view value = args[++i];
            if (arg == "--plays") {
                const auto plays = WholeNumber<int>(value, 1, kMaxPlays);
                if (!plays) {
                    return Refuse("--plays takes a whole number from 1 to " + std::to_string(kMaxPlays) +
                                  ", not '" + std::string(value) + "'");
                }
                options.plays = *plays;
            } else if (arg == "--seed") {
                const auto seed = WholeNumber<std::uint64_t>(value, 0, UINT64_MAX);
                if (!seed)
                    return Refuse("--seed takes a whole number from 0, not '" + std::string(value) + "'");
                options.seed = *seed;
            } else if (arg == "--levels") {
                if (!ParseRange(value, options)) {
                    return Refuse("--levels takes A-B (1 <= A <= B) or one level number, not '" +
                                  std::string(value) + "'");
                }
            } else if (value == "text" || value == "json") {
                // Only --format can get this far, since the list above let four names through and
                // the other three have their own branches.
                options.format = value == "json" ? TableFormat::Json : TableFormat::Text;
            } else {
                return Refuse("--format takes text or json, not '" + std::string(value) + "'");
            }
            continue;
        }
        // A word with a single dash, other than -h, lands here too and is taken as a path.
        options.paths.emplace_back(arg);
    }
    if (rate && options.paths.size() > 1) return Refuse("rate takes one folder of levels at most");
    ParsedLevelsOptions parsed;
    parsed.options = std::move(options);
    return parsed;
}

std::string LevelsSynopsis() {
    return "usage: lumora-levels check [DIR|FILE...]\n"
           "       lumora-levels rate [--plays N] [--seed S] [--levels A-B] [--format text|json] "
           "[--write-manifest] [DIR]\n";
}

// The defaults, bounds and exit statuses are typed out in this text: 20 plays and seed 1 repeat
// the initialisers in LevelsOptions, and 0 to 3 repeat the kExit constants. Changing one of those
// means changing it here.
std::string LevelsUsage() {
    return LevelsSynopsis() +
           "\n"
           "check  loads every level file (default: the game's own Levels folder) and reports, level by\n"
           "       level, what would make it broken; a folder's levels must be numbered 1 to N, and its\n"
           "       manifest.json, when there is one, must name each level with its intent and band.\n"
           "rate   plays each level N times (default 20) with a player that goes for the goals, through\n"
           "       the game's rules, without boosters, and prints win rate, moves left on wins and stars.\n"
           "\n"
           "  --plays N         plays per level (1 to 100000)\n"
           "  --seed S          the rating's seed (default 1): the same seed prints the same table\n"
           "  --levels A-B      only levels A to B (or one level: --levels 7)\n"
           "  --format F        text (default) or json\n"
           "  --write-manifest  writes the figures into the folder's manifest.json\n"
           "\n"
           "Exit status: 0 all well, 1 a broken level (check) or a level that could not be played\n"
           "through (rate), 2 a bad command line, 3 a folder or file that cannot be read or written.\n";
}

}  // namespace Lumora::Tools::Levels
