/*
 * Passes the game's requests for addresses, the clipboard and the screen to whichever handler is
 * installed. The handlers live in function-local statics, created on first use, so one can be
 * installed at any point of start-up. Without a handler a request still leaves a trace: an address
 * in the opened list, a text in a local copy, the screen wish in a flag.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace Lumora::Engine {
namespace {

Application::UrlHandler& Handler() {
    static Application::UrlHandler handler;
    return handler;
}

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

bool HasAllowedScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" || scheme == "market";
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
    // Refuses spaces, control characters and DEL. The unsigned type matters: as signed values,
    // bytes above 0x7F would be negative and refused too.
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F; });
    if (!printable || !HasAllowedScheme(url)) {
        Log::Warning("Refused to open an address that is not a web or store link");
        return false;
    }
    // Recorded before the handler runs, so the address stays listed even when the handler returns
    // false.
    Opened().emplace_back(url);
    Log::Info("Opening address " + std::string(url));
    return Handler() ? Handler()(std::string(url)) : true;
}

void Application::SetUrlHandler(UrlHandler handler) {
    Handler() = std::move(handler);
}

const std::vector<std::string>& Application::openedUrls() {
    return Opened();
}

namespace {

Application::ClipboardHandler& Clipboard() {
    static Application::ClipboardHandler handler;
    return handler;
}

Application::ScreenAwakeHandler& ScreenAwake() {
    static Application::ScreenAwakeHandler handler;
    return handler;
}

std::string& ClipboardCopy() {
    static std::string text;
    return text;
}

}  // namespace

bool Application::SetClipboardText(std::string text) {
    // With a handler the local copy is not updated, so clipboardText does not show this text.
    if (Clipboard()) return Clipboard()(text);
    ClipboardCopy() = std::move(text);
    return true;
}

void Application::SetClipboardHandler(ClipboardHandler handler) {
    Clipboard() = std::move(handler);
}

const std::string& Application::clipboardText() {
    return ClipboardCopy();
}

void Application::KeepScreenAwake(bool awake) {
    screenKeptAwake_ = awake;
    if (ScreenAwake()) ScreenAwake()(awake);
}

void Application::SetScreenAwakeHandler(ScreenAwakeHandler handler) {
    ScreenAwake() = std::move(handler);
    // A handler installed later (the window opens after a scene asked) still gets the wish.
    if (ScreenAwake()) ScreenAwake()(screenKeptAwake_);
}

}  // namespace Lumora::Engine
