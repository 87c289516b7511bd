/*
 * Runs the fade as a coroutine that writes one alpha value a frame and looks at the image again
 * after every wait.
 */
#include "core/PanelFade.h"

#include "platform/engine/Time.h"

namespace Lumora::Core {

Engine::Routine FadeImageAlpha(Engine::Ref<Engine::Image> image, float target, float duration,
                               std::function<void()> done) {
    if (!image) {
        if (done) done();
        co_return;
    }
    const float start = image->color.a;
    float t = 0;
    while (t < 1) {
        if (!image) co_return;
        image->SetAlpha(start + (target - start) * t);
        co_await Engine::NextFrame();
        // A duration of zero or less adds a whole 1, ending the fade after one frame.
        t += duration > 0 ? Engine::Time::deltaTime() / duration : 1.0f;
    }
    if (done) done();
}

}  // namespace Lumora::Core
