#include "tools/sim/SimOptions.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Lumora::Tools::Sim {

namespace {

// Applies an option's value; returns why the value is refused, or nothing.
using ApplyOption = std::optional<std::string> (*)(SimOptions&, std::string_view);

struct OptionRule {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
    ApplyOption apply;
};

constexpr std::array<OptionRule, 4> kOptions = {{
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
}};

const OptionRule* FindOption(std::string_view name) {
    for (const OptionRule& rule : kOptions) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

}  // namespace

ParsedOptions ParseSimOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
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
        if (auto refused = rule->apply(options, args[++i])) {
            parsed.error = std::move(*refused);
            return parsed;
        }
    }
    if (options.levelFile.empty()) {
        parsed.error = "--level FILE is required";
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
    return synopsis + "\n";
}

std::string SimUsage() {
    std::string usage = SimSynopsis() + "\n";
    usage += "Sets a level up as a level start does and prints the board.\n\n";
    for (const OptionRule& rule : kOptions) {
        std::string left = "  " + std::string(rule.name) + " " + std::string(rule.valueName);
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        usage += left + std::string(rule.help) + "\n";
    }
    usage +=
        "\nText output: 'score S limit L', then one line per row from the top; each cell is a piece code\n"
        "(R G B O P Y candy, suffix h/v striped or w wrapped, * colour bomb, M marshmallow, C chocolate,\n"
        "U unbreakable, c cherry, m watermelon, . empty, # hole), optionally '/' and an element code\n"
        "(H honey, I ice, s weak syrup, S strong syrup).\n"
        "JSON output: width, height, cells (rows of cell codes), score, limitType, limit, possibleSwaps\n"
        "(pairs of [x, y] cells) and matches (the matches one resolution pass would take).\n\n"
        "Exit status: 0 success, 2 usage error, 3 the level or configuration failed to load.\n";
    return usage;
}

}  // namespace Lumora::Tools::Sim
