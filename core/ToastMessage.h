#pragma once

#include <deque>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace Lumora::Engine

namespace Lumora::Core {

// Short confirmations ("100Coins Added Successfully.") drawn above every scene as a dark pill near the
// bottom of the screen. Each toast shows for the platform's short duration; toasts posted while one
// shows wait their turn, each with its own text. A toast is a notice, not a control: touches go
// through to the scene.
class ToastMessage : public Engine::Behaviour {
public:
    static constexpr const char* kCanvasName = "ToastCanvas";
    static constexpr const char* kPillName = "ToastPill";
    // The label carrying the message, which tests and replays look for.
    static constexpr const char* kObjectName = "Toast";
    static constexpr int kCanvasSortingOrder = 32200;  // above the store notice and the scene fade
    static constexpr float kFadeSeconds = 0.2f;
    // Fade in, hold and fade out add up to the platform's short duration.
    static constexpr float kShortDuration = 2.0f;

    // The live toast layer; it survives scene loads. Install makes it when there is none.
    static inline Engine::Ref<ToastMessage> instance;
    static ToastMessage& Install();
    // The way to post a toast from anywhere: makes the layer when needed.
    static void Show(std::string text);

    // The text of the toast posted last.
    std::string toastString;

    void showToastOnUiThread(std::string text);
    // Queues `toastString`; it shows once the toasts before it are gone.
    void showToast();

    bool IsShowing() const { return showing_; }
    std::size_t QueuedCount() const { return queue_.size(); }

protected:
    void Awake() override;

private:
    void ShowNext();

    std::deque<std::string> queue_;
    bool showing_ = false;
    Engine::Ref<Engine::GameObject> pill_;
    Engine::Ref<Engine::CanvasGroup> group_;
    Engine::Ref<Engine::Text> label_;
};

}  // namespace Lumora::Core
