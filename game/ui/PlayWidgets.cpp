#include "game/ui/PlayWidgets.h"

#include "core/LocalizedText.h"
#include "core/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::UI {

using Engine::GameObject;

namespace {

Engine::RectTransform& Rect(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

void PressSound(Core::AnimatedButton& button) {
    // Every touch of a control is heard.
    button.onClick.AddListener([] {
        if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
    });
}

}  // namespace

GameObject& MakeGroup(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size) {
    return Rect(parent, name, position, size).gameObject();
}

Engine::Image& MakeImage(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                         std::string_view sprite, Engine::Color color) {
    auto& image = Rect(parent, name, position, size).gameObject().AddComponent<Engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

Engine::Text& MakeText(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                       float fontSize, std::string text, Engine::Color color) {
    auto& label = Rect(parent, name, position, size).gameObject().AddComponent<Engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    return label;
}

Engine::Text& MakeWord(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                       float fontSize, std::string_view wordId, Engine::Color color) {
    Engine::Text& label = MakeText(parent, name, position, size, fontSize, Word(wordId), color);
    label.gameObject().AddComponent<Core::LocalizedText>().wordId = std::string(wordId);
    return label;
}

Core::AnimatedButton& MakePill(GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                               std::string_view sprite, std::string_view wordId) {
    GameObject& object = Rect(parent, name, position, size).gameObject();
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::string(sprite);
    object.AddComponent<Engine::Animator>();
    auto& button = object.AddComponent<Core::AnimatedButton>();
    MakeWord(&object, "Label", {0, 6}, size, size.y * 0.4f, wordId);
    PressSound(button);
    return button;
}

Core::AnimatedButton& MakeIconButton(GameObject* parent, const char* name, Engine::Vec2 position,
                                     Engine::Vec2 size, std::string_view sprite) {
    GameObject& object = Rect(parent, name, position, size).gameObject();
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::string(sprite);
    image.preserveAspect = true;
    object.AddComponent<Engine::Animator>();
    auto& button = object.AddComponent<Core::AnimatedButton>();
    PressSound(button);
    return button;
}

PopupFrame MakePopupPanel(GameObject* parent, const char* name, Engine::Vec2 size) {
    Engine::RectTransform& rootRect = Engine::CreateUiObject(name, parent);
    rootRect.StretchToParent();
    GameObject& root = rootRect.gameObject();
    root.AddComponent<Engine::Image>().color = Palette::kShade;
    root.AddComponent<Engine::CanvasGroup>();
    GameObject& panel = Rect(&root, "Panel", {0, 0}, size).gameObject();
    panel.AddComponent<Engine::Image>().sprite = "UI/PopupPanel";
    panel.AddComponent<Engine::Animator>().entryState = "Open";
    return {root, panel};
}

const std::string& Word(std::string_view wordId) {
    return Platform::Locale::Text(wordId);
}

std::string GroupDigits(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace Lumora::Game::UI
