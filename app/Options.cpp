/*
 * Turns the command line into an Options value or an error message. ParseOptions walks the
 * arguments once, lets an option that needs a value consume the next argument, and checks each
 * value through the small parsers above it. Conflicts between options are examined after the walk,
 * so the order in which they were given does not matter. Files and addresses are checked by their
 * text alone; nothing is opened here.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace Lumora::App {
namespace {

// At 60 frames a second this is 6e10 frames, too many for 32 bits but well within 64.
constexpr double kMaxSeconds = 1e9;  // about 32 years

// Accepts the text only if the number uses up all of it, so "12x", " 12", "+12" and the empty
// string fail. Values out of range for T fail too, as does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // "540x960" splits at the first x into 540 and 960; "1x2x3" fails because "2x3" is not a
    // number. A failure may leave width already written, which does no harm because ParseOptions
    // then discards its options.
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 8192 && height <= 8192;
}

// The addresses the web layer fetches: http, https and file, with nothing after the scheme's slashes
// left empty.
bool IsFetchableAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "file://"}) {
        const std::size_t length = std::char_traits<char>::length(scheme);
        if (url.size() > length && url.compare(0, length, scheme) == 0) return true;
    }
    return false;
}

}  // namespace

const char* UsageText() {
    return "usage: lumora [options]\n"
           "  --headless            run without a window (fixed 1/60 s frames)\n"
           "  --seed N              seed the game's random numbers\n"
           "  --data-dir DIR        keep the player's data in DIR\n"
           "  --scene NAME          start in scene NAME\n"
           "  --level N|FILE.json   the level the level scene plays: level N, or a level file\n"
           "  --input-script FILE   play timed input events from FILE\n"
           "  --frames N            quit after N frames\n"
           "  --seconds S           quit after S seconds\n"
           "  --dump-scene FILE     write the scene tree as JSON to FILE when quitting\n"
           "  --screenshot FILE     write the last frame as PNG to FILE\n"
           "  --frame-stats         print median and 99th percentile frame times\n"
           "  --fullscreen          fill the screen\n"
           "  --software            use SDL's software renderer\n"
           "  --size WxH            window (or headless picture) size in pixels, default 540x960\n"
           "  --record FILE         record the seed, start state and input as a replay file\n"
           "  --replay FILE         play a replay file back (it sets the seed, scene, level, size and "
           "input)\n"
           "  --remote-config URL   fetch the remote configuration from URL (http, https or file) this run\n"
           "  --ads ok|fail|instant the desktop's house ads load, fail to load, or end videos at once\n"
           "  --setting KEY=VALUE   override one setting (a key path such as ads/banner) for this run\n"
           "  --network online|offline  take the network as reachable or not, whatever the platform says\n"
           "  --help                show this text\n";
}

// The first problem ends parsing with nullopt and a message in `error`; on success `error` is left
// untouched. A repeated option overwrites its earlier value, except that settings accumulate in
// the order given.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Takes the next argument as the value and moves `i` onto it, so it must be called at most
        // once per option. It does not look at the text: in "--scene --headless" the scene is
        // named "--headless". `arg` still refers to the option afterwards.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        auto bad = [&](const std::string& v) {
            error = "bad value for " + arg + ": " + v;
            return std::nullopt;
        };
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--frame-stats")
            options.frameStats = true;
        else if (arg == "--fullscreen")
            options.fullscreen = true;
        else if (arg == "--software")
            options.software = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--seed" || arg == "--frames" || arg == "--seconds" || arg == "--size" ||
                 arg == "--data-dir" || arg == "--scene" || arg == "--level" || arg == "--input-script" ||
                 arg == "--dump-scene" || arg == "--screenshot" || arg == "--record" || arg == "--replay" ||
                 arg == "--crash-after-frames" || arg == "--crash-with" || arg == "--remote-config" ||
                 arg == "--ads" || arg == "--setting" || arg == "--network") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (arg == "--seed") {
                std::uint64_t seed = 0;
                if (!ParseNumber(*v, seed)) return bad(*v);
                options.seed = seed;
            } else if (arg == "--frames") {
                long frames = 0;
                if (!ParseNumber(*v, frames) || frames < 0) return bad(*v);
                options.frames = frames;
            } else if (arg == "--seconds") {
                char* end = nullptr;
                // strtod accepts an empty string as 0 with `end` on the terminator, hence the
                // separate test for empty below. The range test is written as a negation so that
                // NaN, which fails every comparison, is refused as well.
                const double seconds = std::strtod(v->c_str(), &end);
                // Bounded, so the run's frame count cannot overflow (inf and 1e308 did).
                if (v->empty() || *end != '\0' || !(seconds >= 0 && seconds <= kMaxSeconds)) return bad(*v);
                options.seconds = seconds;
            } else if (arg == "--size") {
                if (!ParseSize(*v, options.width, options.height)) return bad(*v);
            } else if (arg == "--data-dir") {
                options.dataDir = *v;
            } else if (arg == "--scene") {
                options.scene = *v;
            } else if (arg == "--level") {
                long number = 0;
                // "12" and "maps/a.json" pass, while "0" and "abc" do not. A number too large for
                // long counts as not a number, so it fails for lack of the .json ending.
                const bool isNumber = ParseNumber(*v, number);
                if ((isNumber && number < 1) || (!isNumber && !v->ends_with(".json"))) return bad(*v);
                options.level = *v;
            } else if (arg == "--input-script") {
                options.inputScript = *v;
            } else if (arg == "--dump-scene") {
                options.dumpScene = *v;
            } else if (arg == "--record") {
                // An empty string stands for "not given" in the checks after the loop, so an empty
                // file name has to be refused here.
                if (v->empty()) return bad(*v);
                options.record = *v;
            } else if (arg == "--network") {
                if (*v != "online" && *v != "offline") return bad(*v);
                options.online = *v == "online";
            } else if (arg == "--replay") {
                if (v->empty()) return bad(*v);
                options.replay = *v;
            } else if (arg == "--remote-config") {
                if (!IsFetchableAddress(*v)) return bad(*v);
                options.remoteConfig = *v;
            } else if (arg == "--ads") {
                if (*v != "ok" && *v != "fail" && *v != "instant") return bad(*v);
                // Stored as an ordinary setting, in the same list that --setting appends to.
                options.settings.emplace_back("ads/mode", *v);
            } else if (arg == "--setting") {
                // Splits at the first equals sign, so "a/b=c=d" sets a/b to "c=d". The value may
                // be empty, the key may not.
                const std::size_t equals = v->find('=');
                if (equals == 0 || equals == std::string::npos) return bad(*v);
                options.settings.emplace_back(v->substr(0, equals), v->substr(equals + 1));
            } else if (arg == "--crash-after-frames") {
                long frames = 0;
                if (!ParseNumber(*v, frames) || frames < 0) return bad(*v);
                options.crashAfterFrames = frames;
            } else if (arg == "--crash-with") {
                if (*v == "segv")
                    options.crashKind = CrashKind::Segv;
                else if (*v == "abort")
                    options.crashKind = CrashKind::Abort;
                else if (*v == "exception")
                    options.crashKind = CrashKind::Exception;
                else
                    return bad(*v);
            } else {
                // Only --screenshot is left at this point. A new option added to the list above
                // without a branch of its own would end up here and set the screenshot path.
                options.screenshot = *v;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        given.push_back(arg);
    }
    if (!options.replay.empty()) {
        if (!options.record.empty()) {
            error = "--record and --replay do not go together";
            return std::nullopt;
        }
        // Looks at the names that were given, not at the option values, because a value equal to
        // its default could not show that the user had typed it.
        for (const char* taken : {"--seed", "--scene", "--level", "--input-script", "--size"}) {
            if (std::find(given.begin(), given.end(), taken) != given.end()) {
                error = std::string("--replay takes the seed, scene, size and input from its file; drop ") +
                        taken;
                return std::nullopt;
            }
        }
    }
    return options;
}

}  // namespace Lumora::App
