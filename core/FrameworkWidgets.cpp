/*
 * Builds labels and buttons as UI objects under a given parent, with size and position set before
 * the components are added. A button is an image, an animator and the button component on one
 * object, with its caption made by the label builder as a child. The returned references point to
 * components held by the new objects, so callers can go on adjusting them or add listeners.
 */
#include "core/FrameworkWidgets.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Core {

using Engine::GameObject;

Engine::Text& MakeLabel(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                        float fontSize, std::string text, Engine::Color color) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    auto& label = rect.gameObject().AddComponent<Engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

AnimatedButton& MakeAnimatedButton(GameObject* parent, const char* name, Engine::Vec2 position,
                                   Engine::Vec2 size, Engine::Color color, std::string label) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    GameObject& object = rect.gameObject();
    object.AddComponent<Engine::Image>().color = color;
    object.AddComponent<Engine::Animator>();
    auto& button = object.AddComponent<AnimatedButton>();
    // The caption takes the button's full size, and its font follows the height: a 140-unit button
    // gets 63. An empty label still creates the Text child.
    Engine::Text& text =
        MakeLabel(&object, "Label", {0, 0}, size, size.y * 0.45f, std::move(label), Engine::Color::White());
    text.bold = true;
    return button;
}

}  // namespace Lumora::Core
