/*
 * Composes the shared rectangle and image helpers with engine components and returns a reference
 * for the caller to finish; no click listener is attached here.
 */
#include "game/ui/MenuWidgets.h"

#include "game/ui/MapWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI::MenuWidgets {

using Engine::GameObject;

GameObject& MakeStretched(GameObject* parent, const char* name) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.StretchToParent();
    return rect.gameObject();
}

Core::AnimatedButton& MakeIconButton(GameObject* parent, const char* name, Engine::Vec2 position, float size,
                                     std::string iconSprite) {
    GameObject& object = MakeRect(name, parent, position, {size, size}).gameObject();
    // A clear face that catches the pointer over the whole circle.
    object.AddComponent<Engine::Image>().color = {1, 1, 1, 0};
    object.AddComponent<Engine::Animator>();
    auto& button = object.AddComponent<Core::AnimatedButton>();
    Engine::Image& icon = MakeImage("Icon", &object, std::move(iconSprite), {0, 0}, {size, size});
    // Art that is not square keeps its proportions inside the square box: a 2:1 picture at size
    // 100 is drawn 100 x 50.
    icon.preserveAspect = true;
    return button;
}

}  // namespace Lumora::Game::UI::MenuWidgets
