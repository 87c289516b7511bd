/*
 * Turns the running scenes into one JSON tree and can write it to a file. DumpScene collects the
 * run-wide values, then DumpRoots and DumpObject walk the active and the persistent scene depth
 * first, each node merging what its components have to tell. World sprites and UI elements both
 * pass through ReferenceRect, so their rectangles can be compared whatever the window size. The
 * popup list comes from a callback kept in a function-local static and stays empty until one is
 * installed.
 */
#include "platform/headless/SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Platform {
namespace {

using Engine::GameObject;
using nlohmann::json;

// The static is built on the first call, so a provider can be installed at any point of start-up.
// It begins as an empty function, which DumpScene tests for.
OpenPopupsProvider& Provider() {
    static OpenPopupsProvider provider;
    return provider;
}

// The class name without its namespaces: "Lumora::Core::AnimatedButton" gives "AnimatedButton".
std::string KindOf(const Engine::Component& component) {
    // typeid on a reference to a polymorphic object gives its actual class, not Component.
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free and
    // not delete. If it fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

json ReferenceRect(const Engine::Rect& screen) {
    // Each axis has its own factor, so a screen of another shape is stretched to fit: at 540 x
    // 1920, sx is 2 and sy is 1, and a 100 x 100 square becomes 200 x 100. The lower bound of 1
    // avoids a division by zero.
    const float sx = 1080.0f / static_cast<float>(std::max(1, Engine::Screen::width()));
    const float sy = 1920.0f / static_cast<float>(std::max(1, Engine::Screen::height()));
    // Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and gives 12.3.
    auto round1 = [](float v) { return std::round(v * 10) / 10; };
    return {{"x", round1(screen.x * sx)},
            {"y", round1(screen.y * sy)},
            {"width", round1(screen.width * sx)},
            {"height", round1(screen.height * sy)}};
}

// The sprite's box in screen pixels, or nothing without a main camera, in which case the node gets
// no "rect" from it. Rotation is not taken into account.
std::optional<Engine::Rect> SpriteScreenRect(const Engine::SpriteRenderer& sprite) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return std::nullopt;
    const Engine::Transform& t = sprite.transform();
    const Engine::Vec3 scale = t.lossyScale();
    // orthographicSize counts as half the visible height in world units. With a height of 1920 and
    // a size of 5, one unit is 192 pixels, so a sprite 2 units wide at scale 1.5 is 576 pixels
    // wide.
    const float ppu = static_cast<float>(Engine::Screen::height()) / (2 * camera->orthographicSize);
    const Engine::Vec2 centre = camera->WorldToScreenPoint(t.position());
    // A mirrored sprite has a negative scale; its width must still come out positive.
    const float w = std::abs(sprite.size.x * scale.x) * ppu;
    const float h = std::abs(sprite.size.y * scale.y) * ppu;
    return Engine::Rect{centre.x - w / 2, centre.y - h / 2, w, h};
}

// Keys such as "text", "sprite" and "interactable" exist only when a matching component does. If
// two components supply the same key, the later one in the list wins.
json DumpObject(const GameObject& object) {
    json node;
    node["name"] = object.name;
    node["path"] = object.Path();
    node["tag"] = object.tag;
    node["active"] = object.activeSelf();
    node["activeInHierarchy"] = object.activeInHierarchy();
    json kinds = json::array();
    for (const auto& component : object.components()) {
        kinds.push_back(KindOf(*component));
        if (const auto* text = dynamic_cast<const Engine::Text*>(component.get())) node["text"] = text->text;
        if (const auto* image = dynamic_cast<const Engine::Image*>(component.get()))
            node["sprite"] = image->sprite;
        if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(component.get())) {
            node["sprite"] = sprite->sprite;
            if (auto rect = SpriteScreenRect(*sprite)) node["rect"] = ReferenceRect(*rect);
        }
        if (const auto* selectable = dynamic_cast<const Engine::Selectable*>(component.get())) {
            node["interactable"] = selectable->interactable;
        }
    }
    node["components"] = kinds;
    Engine::ElementFrame frame;
    // Runs after the component loop, so an object with a UI frame reports that frame even if a
    // sprite has already set "rect".
    if (Engine::FrameOf(object, frame)) node["rect"] = ReferenceRect(frame.ScreenBounds());
    json children = json::array();
    for (const auto& child : object.children()) children.push_back(DumpObject(*child));
    node["children"] = children;
    return node;
}

json DumpRoots(const Engine::Scene& scene) {
    // Starts as an explicit array, because a default json value is null and an empty scene would
    // then be written as null instead of [].
    json roots = json::array();
    for (const auto& root : scene.roots()) roots.push_back(DumpObject(*root));
    return roots;
}

}  // namespace

void SetOpenPopupsProvider(OpenPopupsProvider provider) {
    Provider() = std::move(provider);
}

json DumpScene() {
    Engine::Engine& engine = Engine::Engine::Get();
    json dump;
    dump["scene"] = engine.activeScene().name();
    dump["frame"] = Engine::Time::frameCount();
    dump["time"] = Engine::Time::time();
    dump["screen"] = {{"width", Engine::Screen::width()}, {"height", Engine::Screen::height()}};
    dump["objects"] = DumpRoots(engine.activeScene());
    dump["persistent"] = DumpRoots(engine.persistentScene());
    json popups = json::array();
    // Calling an empty std::function throws, hence the test. Null entries are skipped, and the
    // others are written as the same path that their node carries.
    if (Provider()) {
        for (const GameObject* popup : Provider()()) {
            if (popup) popups.push_back(popup->Path());
        }
    }
    dump["openPopups"] = popups;
    // What the run handed to the system: addresses it opened and the text it put on the clipboard.
    dump["openedUrls"] = Engine::Application::openedUrls();
    dump["clipboard"] = Engine::Application::clipboardText();
    dump["screenAwake"] = Engine::Application::screenKeptAwake();
    return dump;
}

bool WriteSceneDump(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << DumpScene().dump(2) << '\n';
    // Closing flushes the last buffered bytes, so a full disk may show up only here. The stream is
    // tested afterwards to catch that as well as a failed open.
    out.close();
    if (!out) {
        Engine::Log::Error("Cannot write the scene dump " + file);
        return false;
    }
    return true;
}

}  // namespace Lumora::Platform
