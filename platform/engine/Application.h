#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

// The running program as the game sees it: opening addresses with the system's handler and asking
// to quit. Backends install the handlers; without them requests are only recorded.
class Application {
public:
    using UrlHandler = std::function<bool(const std::string& url)>;

    // Only web and store addresses (http, https, market) are handed on; anything else is refused
    // with a log line, since addresses can come from downloaded documents.
    static bool OpenURL(std::string_view url);
    static void SetUrlHandler(UrlHandler handler);
    // Every address handed on so far (for tests and tools).
    static const std::vector<std::string>& openedUrls();

    // Puts a text on the system's clipboard. Without a handler (headless runs) the text is kept
    // here instead, a clipboard of the run's own that tests and scene dumps read.
    using ClipboardHandler = std::function<bool(const std::string& text)>;
    static bool SetClipboardText(std::string text);
    static void SetClipboardHandler(ClipboardHandler handler);
    static const std::string& clipboardText();

    // Keeps the display from dimming or locking while the game runs (a level can go a while without
    // a touch). The backend installs the handler; the wish is kept for scene dumps either way.
    using ScreenAwakeHandler = std::function<void(bool awake)>;
    static void KeepScreenAwake(bool awake);
    static void SetScreenAwakeHandler(ScreenAwakeHandler handler);
    static bool screenKeptAwake() { return screenKeptAwake_; }

    // The folder for the player's files (store, cached downloads); the host sets it at start-up.
    static const std::string& persistentDataPath() { return persistentDataPath_; }
    static void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }

    // The app's version string and application identifier; the host sets them at start-up.
    static const std::string& version() { return version_; }
    static const std::string& identifier() { return identifier_; }
    static void SetIdentity(std::string version, std::string identifier) {
        version_ = std::move(version);
        identifier_ = std::move(identifier);
    }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
    static inline bool screenKeptAwake_ = false;
    static inline std::string persistentDataPath_;
    static inline std::string version_;
    static inline std::string identifier_;
};

}  // namespace Lumora::Engine
