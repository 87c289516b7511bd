/*
 * Converts between screen pixels and world units through normalized coordinates that run from -1
 * to 1 across the view. Cameras share one main reference, which each takes over when it is
 * enabled.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace Lumora::Engine {
namespace {

Ref<Camera>& MainCamera() {
    static Ref<Camera> main;
    return main;
}

}  // namespace

Camera* Camera::main() {
    return MainCamera().get();
}

void Camera::OnEnable() {
    MainCamera() = Ref<Camera>(this);
}

void Camera::OnDisable() {
    // Only the current main camera clears the reference, so disabling an older one leaves the
    // newer in place. No earlier camera is put back.
    if (MainCamera().get() == this) MainCamera() = nullptr;
}

float Camera::aspect() const {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
                                : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    // Screen y grows downwards and world y upwards, hence the flip: at a height of 600, y = 0
    // gives 1 and y = 600 gives -1.
    const float ny = 1.0f - screen.y / static_cast<float>(Screen::height()) * 2.0f;
    const Vec3 centre = transform().position();
    return {centre.x + nx * halfWidth, centre.y + ny * halfHeight, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const Vec3 centre = transform().position();
    const float nx = (world.x - centre.x) / halfWidth;
    const float ny = (world.y - centre.y) / halfHeight;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (1.0f - ny) * 0.5f * static_cast<float>(Screen::height())};
}

}  // namespace Lumora::Engine
