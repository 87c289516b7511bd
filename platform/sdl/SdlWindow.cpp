#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/InputField.h"
#include "platform/sdl/RendererChoice.h"

namespace Lumora::Platform {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, the same in GL and GLES

// The GL_RENDERER string of a GL renderer's context, current once SDL made the renderer.
std::string GlRendererOf(const SDL_RendererInfo& info) {
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

void UseSoftwareHints() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Else the window's pixels go out through a GL texture, which loads a GL stack for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    RendererFacts facts;
    facts.softwareOption = options.software;
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) facts.renderDriverVariable = driver;
    facts.gpuDevicePresent = GpuDevicePresent();
    RendererChoice choice = ChooseRenderer(facts);
    // Decided before the window exists, so no GL stack is loaded and its framebuffer is the window's own.
    if (choice.kind == RendererKind::Software) UseSoftwareHints();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(options.width, kMinimumWidth),
                                       std::max(options.height, kMinimumHeight), flags);
    if (!window->window_) {
        Engine::Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Smaller, the buttons are too small to hit and the texts to read; a smaller --size is made this
    // large from the start (the picture keeps the aspect asked for).
    SDL_SetWindowMinimumSize(window->window_, kMinimumWidth, kMinimumHeight);
    if (choice.kind == RendererKind::Probe) {
        // The probe is the renderer itself: a GPU keeps it, so its GL context is made only once.
        window->sdlRenderer_ =
            SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        facts.probed = true;
        SDL_RendererInfo probed;
        if (window->sdlRenderer_ && SDL_GetRendererInfo(window->sdlRenderer_, &probed) == 0) {
            facts.acceleratedName = probed.name;
            facts.glRenderer = GlRendererOf(probed);
        }
        choice = ChooseRenderer(facts);
        if (choice.kind == RendererKind::Software) {
            if (window->sdlRenderer_) SDL_DestroyRenderer(window->sdlRenderer_);
            window->sdlRenderer_ = nullptr;
            UseSoftwareHints();
        }
    }
    if (!window->sdlRenderer_)
        window->sdlRenderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window->sdlRenderer_) {
        Engine::Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    Engine::Log::Info(std::string(choice.kind == RendererKind::Software
                                      ? "Renderer: software, straight to the window"
                                      : "Renderer: accelerated") +
                      " (" + choice.reason + ")");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window->sdlRenderer_, &info) == 0) {
        window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        window->keepsPicture_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    window->renderer_ = std::make_unique<SdlRenderer>(window->sdlRenderer_);
    if (const std::string& data = Engine::Application::persistentDataPath(); !data.empty())
        window->renderer_->sprites().KeepPixelsIn(data + "/sprite-cache");
    window->aspect_ = static_cast<float>(options.width) / static_cast<float>(std::max(1, options.height));
    SDL_StopTextInput();
    Engine::Application::SetUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    Engine::Application::SetClipboardHandler(
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    Engine::Application::SetScreenAwakeHandler([](bool awake) {
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    });
    window->RefreshViewport();
    return window;
}

SdlWindow::~SdlWindow() {
    Engine::Application::SetUrlHandler(nullptr);
    Engine::Application::SetClipboardHandler(nullptr);
    Engine::Application::SetScreenAwakeHandler(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::RefreshViewport() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    pixelRatio_ = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f;
    int w = outW;
    int h = static_cast<int>(std::lround(static_cast<float>(w) / aspect_));
    if (h > outH) {
        h = outH;
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect_));
    }
    viewport_ = {(outW - w) / 2, (outH - h) / 2, std::max(1, w), std::max(1, h)};
    Engine::Screen::SetSize(viewport_.w, viewport_.h);
    forceRedraw_ = true;
}

Engine::Vec2 SdlWindow::ToScreen(int windowX, int windowY) const {
    return {static_cast<float>(windowX) * pixelRatio_ - static_cast<float>(viewport_.x),
            static_cast<float>(windowY) * pixelRatio_ - static_cast<float>(viewport_.y)};
}

bool SdlWindow::Apply(const SDL_Event& event, Engine::InputFrame& frame) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                RefreshViewport();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                forceRedraw_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // A press and a release in one frame would hide one of them; keep the second for the next.
            if (frame.pointerUp) return true;
            frame.pointerDown = true;
            held_ = true;
            position_ = ToScreen(event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (frame.pointerDown) return true;
            frame.pointerUp = true;
            held_ = false;
            position_ = ToScreen(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            position_ = ToScreen(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            const float notches = event.wheel.preciseY;
            frame.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                frame.backPressed = true;
            } else if (event.key.keysym.sym == SDLK_BACKSPACE && Engine::InputField::AnyFocused()) {
                frame.text += '\b';
            } else if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                       Engine::InputField::AnyFocused()) {
                frame.text += '\n';
            }
            break;
        case SDL_TEXTINPUT:
            frame.text += event.text.text;
            break;
        default:
            break;
    }
    return false;
}

bool SdlWindow::PollInput(Engine::InputFrame& frame) {
    frame = {};
    SDL_Event event;
    while (SDL_PollEvent(&event)) pending_.push_back(event);
    while (!pending_.empty()) {
        if (Apply(pending_.front(), frame)) break;
        pending_.pop_front();
    }
    frame.pointerHeld = held_;
    frame.pointerPosition = position_;

    const bool wantText = Engine::InputField::AnyFocused();
    if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    return !closed_ && !Engine::Application::quitRequested();
}

bool SdlWindow::Present(const Engine::DrawList& list, bool force) {
    if (keepsPicture_) {
        if (force || forceRedraw_) damage_.Invalidate();
        Engine::FrameDamage::Result damage = damage_.Update(list, viewport_.w, viewport_.h);
        forceRedraw_ = false;
        // Sprites shown at a stand-in size last frame are drawn again where they are, so they turn
        // sharp once their own size is ready; a scale animation costs its own area, not the picture.
        renderer_->AddStandIns(damage);
        if (!damage.full && damage.regions.empty()) return false;
        // The window's surface is the software renderer's; a resize gives it a new one.
        renderer_->DrawStraightInto(SDL_GetWindowSurface(window_));
        renderer_->Draw(list, viewport_, damage.full ? nullptr : &damage.regions);
        SDL_RenderPresent(sdlRenderer_);
        return true;
    }
    const std::uint64_t signature = list.Signature();
    if (!force && !forceRedraw_ && signature == lastSignature_) return false;
    renderer_->Draw(list, viewport_);
    SDL_RenderPresent(sdlRenderer_);
    lastSignature_ = signature;
    forceRedraw_ = renderer_->provisional();
    return true;
}

bool SdlWindow::SaveScreenshot(const Engine::DrawList& list, const std::string& file) {
    if (keepsPicture_) renderer_->DrawStraightInto(SDL_GetWindowSurface(window_));
    renderer_->Draw(list, viewport_);
    // Read the whole output, bars included: SDL reads only the viewport otherwise, which leaves a
    // letterboxed picture at the top of the file and the rest of it blank.
    SDL_RenderSetViewport(sdlRenderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = surface && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              surface->pixels, surface->pitch) == 0;
    ok = ok && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Engine::Log::Error("Cannot write the screenshot " + file);
    if (surface) SDL_FreeSurface(surface);
    SDL_RenderPresent(sdlRenderer_);
    forceRedraw_ = true;
    return ok;
}

}  // namespace Lumora::Platform
