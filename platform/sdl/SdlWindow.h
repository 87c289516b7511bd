#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/FrameDamage.h"
#include "platform/sdl/SdlRenderer.h"

namespace Lumora::Platform {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool software = false;  // SDL's software renderer instead of an accelerated one
    std::string title = "Lumora";
};

// The game's window: a portrait picture letterboxed to keep its aspect at any window size and
// pixel density. The mouse and touch drive the primary pointer; Escape and Android's Back key are
// the back key; typed text goes to focused input fields.
class SdlWindow {
public:
    // The smallest window the player can make: two thirds of the default 540 x 960.
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 640;

    // Null, with a log line, when no window can be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The input of the next frame; false once the player closed the window.
    bool PollInput(Engine::InputFrame& frame);
    // Draws and presents the list unless it shows what is already on screen. True when presented.
    bool Present(const Engine::DrawList& list, bool force = false);
    // Draws the list and writes the picture to a PNG file.
    bool SaveScreenshot(const Engine::DrawList& list, const std::string& file);
    bool vsync() const { return vsync_; }

private:
    SdlWindow() = default;
    void RefreshViewport();
    Engine::Vec2 ToScreen(int windowX, int windowY) const;
    // True when the event belongs to the next frame.
    bool Apply(const SDL_Event& event, Engine::InputFrame& frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    float aspect_ = 540.0f / 960.0f;
    SDL_Rect viewport_{0, 0, 540, 960};
    float pixelRatio_ = 1;
    std::deque<SDL_Event> pending_;
    bool held_ = false;
    Engine::Vec2 position_;
    bool closed_ = false;
    bool forceRedraw_ = true;
    bool vsync_ = false;
    bool keepsPicture_ = false;  // the software renderer keeps its picture between presents
    Engine::FrameDamage damage_;
    std::uint64_t lastSignature_ = 0;
};

}  // namespace Lumora::Platform
