#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/FrameStats.h"
#include "app/Modules.h"
#include "app/SceneDump.h"
#include "core/FrameRate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"

namespace Lumora::App {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameTime = 1.0 / 60.0;

double MillisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Resources sit beside the program; a checkout run from its root finds them there too.
void FindResources() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(beside, error)) {
            Engine::Resources::SetRoot(beside.string());
            return;
        }
    }
    Engine::Resources::SetRoot("resources");
}

std::optional<Platform::InputScript> LoadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lumora: cannot read the input script %s\n", file.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = Platform::InputScript::Parse(text.str(), &error);
    if (!script) std::fprintf(stderr, "lumora: %s: %s\n", file.c_str(), error.c_str());
    return script;
}

// How many fixed frames a headless run lasts.
long HeadlessFrames(const Options& options, const std::optional<Platform::InputScript>& script) {
    if (options.frames) return *options.frames;
    double seconds = 5;
    if (options.seconds)
        seconds = *options.seconds;
    else if (script && !script->events.empty())
        seconds = script->events.back().time + 1;
    return static_cast<long>(std::ceil(seconds / kFrameTime - 1e-6));
}

struct Session {
    const Options& options;
    Clock::time_point started;
    Platform::HeadlessHost& host;
    std::optional<Platform::InputScript> script;
    FrameStats stats;
    Engine::DrawList list;
    double firstFrameMs = -1;

    void NoteFirstFrame() {
        if (firstFrameMs < 0) firstFrameMs = MillisecondsBetween(started, Clock::now());
    }

    void RunHeadless() {
        std::unique_ptr<Platform::OffscreenTarget> target;
        if (!options.screenshot.empty() || options.frameStats) {
            target = Platform::OffscreenTarget::Create(options.width, options.height);
        }
        const long frames = HeadlessFrames(options, script);
        for (long i = 0; i < frames && !Engine::Application::quitRequested(); ++i) {
            const auto t0 = Clock::now();
            host.Step();
            const auto t1 = Clock::now();
            bool redrawn = false;
            if (target) {
                Engine::BuildDrawList(list);
                redrawn = target->Draw(list);
                NoteFirstFrame();
            }
            stats.Add(MillisecondsBetween(t0, t1), MillisecondsBetween(t1, Clock::now()), redrawn);
        }
        if (target && !options.screenshot.empty()) {
            Engine::BuildDrawList(list);
            target->Draw(list);
            target->SavePng(options.screenshot);
        }
    }

    void RunWindow(Platform::SdlWindow& window) {
        Engine::InputFrame input;
        auto last = Clock::now();
        const auto begin = last;
        long frame = 0;
        while (window.PollInput(input)) {
            if (options.frames && frame >= *options.frames) break;
            if (options.seconds && MillisecondsBetween(begin, Clock::now()) >= *options.seconds * 1000) break;
            const auto t0 = Clock::now();
            if (script) {
                host.Step();  // a script replays at the fixed frame time, ignoring the pointer
            } else {
                Engine::Input::SetFrame(input);
                host.engine().Frame(std::chrono::duration<double>(t0 - last).count());
            }
            last = t0;
            const auto t1 = Clock::now();
            Engine::BuildDrawList(list);
            const bool redrawn = window.Present(list);
            NoteFirstFrame();
            stats.Add(MillisecondsBetween(t0, t1), MillisecondsBetween(t1, Clock::now()), redrawn);
            ++frame;
            // Nothing waits on vsync when the frame was not redrawn, so pace the loop ourselves.
            const auto next = t0 + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(1.0 / Core::FrameRate::target()));
            std::this_thread::sleep_until(next);
        }
        if (!options.screenshot.empty()) {
            Engine::BuildDrawList(list);
            window.SaveScreenshot(list, options.screenshot);
        }
    }
};

}  // namespace

int Run(const Options& options, Clock::time_point started) {
    FindResources();
    std::optional<Platform::InputScript> script;
    if (!options.inputScript.empty()) {
        script = LoadScript(options.inputScript);
        if (!script) return 2;
    }

    const std::string dataFolder = Platform::DataFolder::Resolve(options.dataDir);
    Engine::Application::SetPersistentDataPath(dataFolder);
    std::unique_ptr<Platform::SqliteStore> store =
        Platform::SqliteStore::Open(Platform::DataFolder::StoreFilePath(dataFolder));
    Engine::Store::Use(store.get());
    Engine::Random::InitState(
        options.seed ? *options.seed : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));

    Platform::SdlLibraries sdl(!options.headless);
    if (!sdl.ok()) return 1;
    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::SdlAudio> audio;
    if (!options.headless) {
        Platform::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.software = options.software;
        window = Platform::SdlWindow::Open(windowOptions);
        if (!window) return 1;
        audio = Platform::SdlAudio::Open();  // without a device the game plays silently
        Engine::Audio::SetBackend(audio.get());
    } else {
        Engine::Screen::SetSize(options.width, options.height);
    }

    int code = 0;
    {
        Platform::HeadlessHost host(kFrameTime);
        if (script) host.SetInputScript(*script);
        RegisterAllModules(host.engine());
        const std::string scene = options.scene.empty() ? StartScene(host.engine()) : options.scene;
        if (!host.engine().HasScene(scene)) {
            std::fprintf(stderr, "lumora: no scene named %s\n", scene.c_str());
            code = 2;
        } else {
            host.engine().LoadSceneNow(scene);
            Session session{options, started, host, script, {}, {}, -1};
            if (window)
                session.RunWindow(*window);
            else
                session.RunHeadless();
            if (!options.dumpScene.empty() && !WriteSceneDump(options.dumpScene)) code = 1;
            if (options.frameStats) session.stats.Print(stdout, session.firstFrameMs);
            host.engine().Quit();
        }
    }
    Engine::Audio::SetBackend(nullptr);
    audio.reset();
    window.reset();
    Engine::Store::Use(nullptr);
    return code;
}

}  // namespace Lumora::App
