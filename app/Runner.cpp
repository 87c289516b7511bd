#include "app/Runner.h"

#include "game/GameModule.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "app/FrameStats.h"
#include "app/Modules.h"
#include "core/FrameRate.h"
#include "core/Settings.h"
#include "core/SoundManager.h"
#include "core/StoreNotice.h"
#include "core/ToastMessage.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/curl/CurlTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/DeferredAudioBackend.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/headless/CrashReport.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplaySession.h"
#include "platform/headless/SceneDump.h"
#include "platform/libnotify/DesktopNotifications.h"
#include "platform/locale/Localization.h"
#include "platform/notifications/Notifications.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "platform/web/Web.h"
#include "services/TOBUConfigs.h"

namespace Lumora::App {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameTime = 1.0 / 60.0;
// Without --record a session is still recorded, here in the data folder, so a crash report can name it.
constexpr const char* kRollingReplay = "last-session.replay";
// The replay field that keeps --level.
constexpr std::string_view kLevelField = "level";
// The replay field that keeps the run's command-line settings, so a run plays back with the same ads.
constexpr std::string_view kSettingsField = "settings";
constexpr const char* kAdsSetting = "ads/mode";
// The store in the data folder did not keep every write of the run.
constexpr int kExitProgressNotSaved = 6;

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
    std::string error;
    auto script = Platform::InputScript::Load(file, error);
    if (!script) std::fprintf(stderr, "lumora: input script %s: %s\n", file.c_str(), error.c_str());
    return script;
}

std::optional<Platform::Replay> LoadReplay(const std::string& file) {
    std::string error;
    std::optional<Platform::Replay> replay = Platform::ReadReplayFile(file, error);
    if (!replay) {
        std::fprintf(stderr, "lumora: %s: %s\n", file.c_str(), error.c_str());
        return std::nullopt;
    }
    if (replay->cutLine > 0) {
        std::fprintf(
            stderr,
            "lumora: %s was cut off inside line %d (by a crash or a full disk); playing it up to its "
            "last whole line, %llu frames\n",
            file.c_str(), replay->cutLine, static_cast<unsigned long long>(replay->frames));
    } else if (!replay->complete) {
        std::fprintf(stderr, "lumora: %s has no end line (its run was cut off); playing its %llu frames\n",
                     file.c_str(), static_cast<unsigned long long>(replay->frames));
    }
    const std::string program = std::string(kProgramName) + " " + kProgramVersion;
    if (!replay->header.program.empty() && replay->header.program != program) {
        std::fprintf(stderr, "lumora: %s was recorded by %s, this is %s; it may play differently\n",
                     file.c_str(), replay->header.program.c_str(), program.c_str());
    }
    return replay;
}

// How many fixed frames a headless run lasts.
long HeadlessFrames(const Options& options, const std::optional<Platform::InputScript>& script,
                    std::optional<long> replayFrames) {
    if (options.frames) return *options.frames;
    if (replayFrames && !options.seconds) return *replayFrames;
    double seconds = 5;
    if (options.seconds)
        seconds = *options.seconds;
    else if (script && !script->events.empty())
        seconds = script->events.back().time + 1;
    return static_cast<long>(std::ceil(seconds / kFrameTime - 1e-6));
}

// The replay session of a run: playing the given replay, or recording to --record or the rolling file.
// Null, with a message, when the --record file cannot be made.
std::unique_ptr<Platform::ReplaySession> StartReplaySession(
    const Options& options, std::optional<Platform::Replay>& replay, Platform::HeadlessHost& host,
    const std::string& scene, const Platform::SqliteStore* store, const std::string& replayPath) {
    if (replay) return Platform::ReplaySession::Play(host.engine(), std::move(*replay));
    const bool realTime = !options.headless && options.inputScript.empty();
    const std::uint64_t seed =
        options.seed ? *options.seed : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    Platform::ReplayHeader header =
        Platform::NewReplayHeader(seed, realTime ? 1.0 / Core::FrameRate::target() : host.frameTime());
    header.program = std::string(kProgramName) + " " + kProgramVersion;
    header.scene = scene;
    // The level the level scene plays is part of what the run started from.
    if (!options.level.empty()) header.fields.emplace_back(std::string(kLevelField), options.level);
    header.fields.emplace_back(std::string(kSettingsField), Core::Settings::OverridesText());
    if (store) header.store = Platform::SnapshotStore(*store);
    std::string error;
    std::unique_ptr<Platform::ReplayRecorder> recorder =
        Platform::ReplayRecorder::Create(replayPath, header, error);
    if (!recorder) {
        std::fprintf(stderr, "lumora: cannot record the replay %s: %s\n", replayPath.c_str(), error.c_str());
        if (!options.record.empty()) return nullptr;
    }
    return Platform::ReplaySession::Record(host.engine(), header, std::move(recorder), realTime);
}

// For tests of crash reports: crashes inside the frame after `frames` frames, once its input is recorded.
void CrashAfterFrames(Engine::Engine& engine, long frames, CrashKind kind) {
    engine.AddSystem(Engine::FramePhase::BeforeUpdate, [frames, kind, seen = 0L](double, double) mutable {
        if (seen++ < frames) return;
        switch (kind) {
            case CrashKind::Segv:
                std::raise(SIGSEGV);
                break;
            case CrashKind::Abort:
                break;
            case CrashKind::Exception:
                throw std::runtime_error("a crash on purpose");
        }
        std::abort();
    });
}

// The command line's settings over the files', or those a replay was recorded with.
void OverrideSettings(const Options& options, const std::optional<Platform::Replay>& replay) {
    Core::Settings::ClearOverrides();
    for (const auto& [key, value] : options.settings) Core::Settings::Override(key, value);
    const std::string* recorded = replay ? replay->header.Field(kSettingsField) : nullptr;
    if (recorded && !Core::Settings::SetOverridesText(*recorded))
        std::fprintf(stderr, "lumora: the replay's settings are not a JSON object; they are left out\n");
}

// The desktop's house ad network for the run, in the mode the settings name.
class HouseAds {
public:
    HouseAds() : network_(Mode()) {
        network_.onTouch = [] {
            if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
        };
        Platform::Ads::UseNetwork(&network_);
    }
    ~HouseAds() { Platform::Ads::UseNetwork(nullptr); }
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

private:
    static Platform::Ads::HouseAdNetwork::Mode Mode() {
        const std::string text = Core::Settings::String(kAdsSetting, "ok");
        const auto mode = Platform::Ads::HouseAdNetwork::ParseMode(text);
        if (!mode)
            std::fprintf(stderr, "lumora: the ads setting \"%s\" is none of ok, fail and instant; using ok\n",
                         text.c_str());
        return mode.value_or(Platform::Ads::HouseAdNetwork::Mode::Ok);
    }

    Platform::Ads::HouseAdNetwork network_;
};

// The sound device opens once the first frame is shown, and joins the engine the frame it is ready.
class LateAudio {
public:
    explicit LateAudio(Engine::DeferredAudioBackend& deferred) : deferred_(deferred) {}
    ~LateAudio() {
        opening_.reset();
        Engine::Audio::SetBackend(nullptr);
    }
    LateAudio(const LateAudio&) = delete;
    LateAudio& operator=(const LateAudio&) = delete;

    void AfterFrame() {
        if (!started_) {
            started_ = true;
            opening_ = std::make_unique<Platform::SdlAudioOpening>();
        } else if (opening_ && opening_->done()) {
            audio_ = opening_->Take();
            opening_.reset();
            deferred_.Attach(audio_.get());
        }
    }

private:
    Engine::DeferredAudioBackend& deferred_;
    bool started_ = false;
    std::unique_ptr<Platform::SdlAudioOpening> opening_;
    std::unique_ptr<Platform::SdlAudio> audio_;
};

struct Session {
    const Options& options;
    Clock::time_point started;
    Platform::HeadlessHost& host;
    Platform::ReplaySession& replay;
    std::optional<Platform::InputScript> script;
    std::optional<long> replayFrames;  // set when playing a replay
    FrameStats stats;
    Engine::DrawList list;
    LateAudio* audio = nullptr;     // opened once a picture is on screen
    bool screenshotFailed = false;  // asked for and not written

    // A replay of a window that was resized changes the screen's size: the picture is drawn afresh at
    // the new size, not into a corner of the old one.
    static void FitToScreen(std::unique_ptr<Platform::OffscreenTarget>& target) {
        if (target->width() == Engine::Screen::width() && target->height() == Engine::Screen::height())
            return;
        if (auto resized =
                Platform::OffscreenTarget::Create(Engine::Screen::width(), Engine::Screen::height()))
            target = std::move(resized);
    }

    void RunHeadless() {
        std::unique_ptr<Platform::OffscreenTarget> target;
        if (!options.screenshot.empty() || options.frameStats) {
            target = Platform::OffscreenTarget::Create(Engine::Screen::width(), Engine::Screen::height());
        }
        const long frames = HeadlessFrames(options, script, replayFrames);
        for (long i = 0; i < frames && !Engine::Application::quitRequested(); ++i) {
            const auto t0 = Clock::now();
            if (options.replay.empty())
                host.Step();
            else
                replay.PlayFrame();
            const auto t1 = Clock::now();
            bool redrawn = false;
            if (target) {
                FitToScreen(target);
                Engine::BuildDrawList(list);
                redrawn = target->Draw(list);
                stats.NoteShown(started);
            }
            stats.Add(MillisecondsBetween(t0, t1), MillisecondsBetween(t1, Clock::now()), redrawn);
            // The network gets the real time the frames stand for: while a transfer is in flight each
            // frame lasts its 1/60 s, so what a phone would receive within a run's seconds arrives
            // within them here too, however fast or busy the machine.
            if (Platform::Web::Pending() > 0)
                std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(kFrameTime)));
        }
        if (!options.screenshot.empty()) {
            if (target) {
                FitToScreen(target);
                Engine::BuildDrawList(list);
                target->Draw(list);
            }
            screenshotFailed = !target || !target->SavePng(options.screenshot);
        }
    }

    void RunWindow(Platform::SdlWindow& window) {
        Engine::InputFrame input;
        const auto begin = Clock::now();
        long frame = 0;
        const bool playing = !options.replay.empty();
        while (window.PollInput(input)) {
            if (options.frames && frame >= *options.frames) break;
            if (options.seconds && MillisecondsBetween(begin, Clock::now()) >= *options.seconds * 1000) break;
            if (playing && !options.frames && !options.seconds && replay.playbackDone()) break;
            const auto t0 = Clock::now();
            if (playing) {
                replay.PlayFrame();  // the recorded input at its frame time, ignoring the pointer
            } else if (script) {
                host.Step();  // a script plays at the fixed frame time, ignoring the pointer
            } else {
                // Frames of the paced length rather than the measured one, so the session replays
                // exactly; the clock is kept to the system's by the replay session.
                Engine::Input::SetFrame(input);
                host.engine().Frame(1.0 / Core::FrameRate::target());
            }
            const auto t1 = Clock::now();
            Engine::BuildDrawList(list);
            const bool redrawn = window.Present(list);
            stats.NoteShown(started);
            stats.Add(MillisecondsBetween(t0, t1), MillisecondsBetween(t1, Clock::now()), redrawn);
            if (audio) audio->AfterFrame();
            ++frame;
            // Nothing waits on vsync when the frame was not redrawn, so pace the loop ourselves.
            const auto next = t0 + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(1.0 / Core::FrameRate::target()));
            std::this_thread::sleep_until(next);
        }
        if (!options.screenshot.empty()) {
            Engine::BuildDrawList(list);
            screenshotFailed = !window.SaveScreenshot(list, options.screenshot);
        }
    }
};

}  // namespace

std::string SceneList() {
    Platform::HeadlessHost host(kFrameTime);
    RegisterAllModules(host.engine());
    return SceneNamesText(host.engine());
}

int Run(const Options& options, Clock::time_point started) {
    FindResources();
    std::optional<Platform::InputScript> script;
    if (!options.inputScript.empty()) {
        script = LoadScript(options.inputScript);
        if (!script) return 2;
    }
    std::optional<Platform::Replay> replay;
    if (!options.replay.empty()) {
        replay = LoadReplay(options.replay);
        if (!replay) return 2;
    }

    const std::string dataFolder = Platform::DataFolder::Resolve(options.dataDir);
    Engine::Application::SetPersistentDataPath(dataFolder);
    OverrideSettings(options, replay);
    if (options.online) {
        using Platform::Web::Reachability;
        Platform::Web::OverrideReachability(*options.online ? Reachability::LocalArea
                                                            : Reachability::NotReachable);
    }
    Platform::CrashReport::Install(dataFolder, kProgramName, kProgramVersion);
    // A playback starts from the store its recording started from, kept in memory: the player's own
    // data stays as it is.
    std::unique_ptr<Platform::SqliteStore> store;
    Engine::MemoryStore replayStore;
    if (replay) {
        Platform::RestoreStore(replay->header.store, replayStore);
        Engine::Store::Use(&replayStore);
    } else {
        store = Platform::SqliteStore::Open(Platform::DataFolder::StoreFilePath(dataFolder));
        Engine::Store::Use(store.get());
    }
    // The saved language comes from the store, so the words load once it is in use.
    Platform::Locale::LoadFromResources();
    const int width = replay ? replay->header.screenWidth : options.width;
    const int height = replay ? replay->header.screenHeight : options.height;
    std::optional<long> replayFrames;
    if (replay) replayFrames = static_cast<long>(replay->frames);

    Platform::SdlLibraries sdl(!options.headless);
    if (!sdl.ok()) return 1;
    std::unique_ptr<Platform::SdlWindow> window;
    Engine::DeferredAudioBackend deferredAudio;
    if (!options.headless) {
        Platform::WindowOptions windowOptions;
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.software = options.software;
        window = Platform::SdlWindow::Open(windowOptions);
        if (!window) return 1;
        // The device opens once the first frame is on screen; until then lasting voices wait.
        Engine::Audio::SetBackend(&deferredAudio);
    } else {
        Engine::Screen::SetSize(width, height);
    }

    // Reminders go to the desktop's notification service; headless runs record and log them instead.
    Platform::Notifications::RecordingBackend recordedNotifications;
    Platform::DesktopNotifications desktopNotifications(kProgramName);
    Platform::Notifications::Scheduler::UseBackend(
        options.headless ? static_cast<Platform::Notifications::Backend*>(&recordedNotifications)
                         : &desktopNotifications);

    // Window runs use the network; headless runs and replays read local files only, unless told an
    // address to fetch.
    Engine::Application::SetIdentity(kProgramVersion, kApplicationId);
    Platform::CurlTransport network(std::string(kProgramName) + "/" + kProgramVersion);
    const bool useNetwork = options.replay.empty() && (!options.headless || !options.remoteConfig.empty());
    Platform::Web::UseTransport(useNetwork ? &network : nullptr);
    Services::SetRemoteConfigOverride(options.remoteConfig);

    int code = 0;
    {
        Platform::HeadlessHost host(kFrameTime);
        if (script) host.SetInputScript(*script);
        HouseAds ads;
        RegisterAllModules(host.engine());
        std::string scene = options.scene.empty() ? StartScene(host.engine()) : options.scene;
        if (replay && !replay->header.scene.empty()) scene = replay->header.scene;
        std::string level = options.level;
        if (replay) {
            const std::string* recorded = replay->header.Field(kLevelField);
            level = recorded ? *recorded : std::string();
        }
        const std::string replayPath = !options.replay.empty() ? options.replay
                                       : !options.record.empty()
                                           ? options.record
                                           : (std::filesystem::path(dataFolder) / kRollingReplay).string();
        std::unique_ptr<Platform::ReplaySession> replaySession;
        std::string levelError;
        if (!host.engine().HasScene(scene)) {
            std::fprintf(stderr, "lumora: no scene named %s (scenes: %s)\n", scene.c_str(),
                         SceneNamesText(host.engine()).c_str());
            code = 2;
        } else if (!level.empty() && !Game::ChooseLevel(level, levelError)) {
            std::fprintf(stderr, "lumora: --level %s: %s\n", level.c_str(), levelError.c_str());
            code = 2;
        } else if (!(replaySession =
                         StartReplaySession(options, replay, host, scene, store.get(), replayPath))) {
            code = 1;
        } else {
            Platform::CrashReport::Watch(*replaySession, replayPath,
                                         options.replay.empty() && options.record.empty());
            if (options.crashAfterFrames)
                CrashAfterFrames(host.engine(), *options.crashAfterFrames, options.crashKind);
            host.engine().LoadSceneNow(scene);
            Core::StoreNotice::Install();
            Core::ToastMessage::Install();
            LateAudio lateAudio(deferredAudio);
            Session session{options, started, host, *replaySession, script, replayFrames, {}, {}, &lateAudio};
            if (window)
                session.RunWindow(*window);
            else
                session.RunHeadless();
            replaySession->Finish();
            if (!options.dumpScene.empty() && !Platform::WriteSceneDump(options.dumpScene)) code = 1;
            if (session.screenshotFailed) code = 1;
            if (options.frameStats) session.stats.Print(stdout);
            Core::StoreNotice::Uninstall();
            host.engine().Quit();
            Platform::CrashReport::Unwatch();
        }
    }
    Engine::Audio::SetBackend(nullptr);
    window.reset();
    // No frame waits any more, so a lock another process holds gets a longer while to clear.
    if (store && !(store->IsWritable() && store->Flush(std::chrono::milliseconds(2000)))) {
        std::fprintf(stderr, "lumora: progress was not saved to %s\n", store->FilePath().c_str());
        if (code == 0) code = kExitProgressNotSaved;
    }
    Platform::Notifications::Scheduler::UseBackend(nullptr);
    Platform::Web::UseTransport(nullptr);
    Engine::Store::Use(nullptr);
    Platform::CrashReport::Uninstall();
    return code;
}

}  // namespace Lumora::App
