/*
 * Small building blocks that create or adjust a widget and return it, so that calls can be nested
 * in one expression. Buttons get their click sound here, positions measured from the middle are
 * converted to edge-based ones, and words come from the locale table.
 */
#include "game/ui/PlayWidgets.h"

#include "core/SoundManager.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::UI {

Core::AnimatedButton& MakePlayButton(const char* name, Engine::GameObject* parent, std::string sprite,
                                     Engine::Vec2 position, Engine::Vec2 size, std::string_view wordId) {
    Core::AnimatedButton& button = MakePillButton(name, parent, std::move(sprite), position, size, wordId);
    // Every touch of a control is heard.
    button.onClick.AddListener([] {
        if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
    });
    return button;
}

Engine::Text& WithText(Engine::Text& label, std::string text) {
    label.text = std::move(text);
    return label;
}

Engine::Image& Tinted(Engine::Image& image, Engine::Color color) {
    image.color = color;
    return image;
}

Engine::RectTransform& PinToEdge(Engine::RectTransform& rect, ScreenEdge edge) {
    // Half the reference screen: an edge's distance from the middle the element was placed from.
    constexpr Engine::Vec2 kHalfReference{540, 960};
    const bool vertical = edge == ScreenEdge::Bottom || edge == ScreenEdge::Top;
    const bool far = edge == ScreenEdge::Top || edge == ScreenEdge::Right;
    const float anchor = far ? 1.0f : 0.0f;
    // Read before the position is rewritten for the new anchor. Only the axis towards the edge
    // changes; the other keeps its anchor and offset.
    Engine::Vec2 position = rect.anchoredPosition();
    if (vertical) {
        rect.anchorMin.y = rect.anchorMax.y = anchor;
        // An element at y = 800 pinned to Top gets 800 - 960 = -160, which is 160 below the edge;
        // at y = -800 pinned to Bottom it gets 160 above it.
        position.y += far ? -kHalfReference.y : kHalfReference.y;
    } else {
        rect.anchorMin.x = rect.anchorMax.x = anchor;
        position.x += far ? -kHalfReference.x : kHalfReference.x;
    }
    rect.SetAnchoredPosition(position);
    return rect;
}

const std::string& Word(std::string_view wordId) {
    return Platform::Locale::Text(wordId);
}

std::string FormatWord(std::string_view wordId, std::string_view value) {
    std::string text = Word(wordId);
    // The 3 is the length of "{0}". Only the first placeholder is replaced, and a word without one
    // comes back unchanged, with the value unused.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace Lumora::Game::UI
