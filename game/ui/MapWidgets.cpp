/*
 * Builds the shared interface pieces in layers: MakeRect creates a placed object, the image and
 * label builders add a component to it, and the button and popup builders combine those. Each
 * builder hands back what it made, so callers can adjust it further, as MakePopupFrame does with
 * its panel and title. Nothing is remembered between calls.
 */
#include "game/ui/MapWidgets.h"

#include "core/LocalizedText.h"
#include "core/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lumora::Game::UI {

using Engine::GameObject;

namespace {

constexpr Engine::Color kDim{0.05f, 0.02f, 0.12f, 0.62f};
// Far larger than any screen, so the open animation's scale never shows its edge.
constexpr Engine::Vec2 kDimSize{6000, 8000};
// Of the panel's width.
constexpr float kRibbonWidth = 0.84f;

}  // namespace

Engine::RectTransform& MakeRect(const char* name, GameObject* parent, Engine::Vec2 position,
                                Engine::Vec2 size) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::Image& MakeImage(const char* name, GameObject* parent, std::string sprite, Engine::Vec2 position,
                         Engine::Vec2 size) {
    Engine::Image& image = MakeRect(name, parent, position, size).gameObject().AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    // Pictures ignore touches by default, so decoration does not block a button beneath it. A
    // caller that wants a picture to stop taps sets this back to true, as the backdrop and the
    // popup panel do.
    image.raycastTarget = false;
    return image;
}

Engine::Text& MakeValueLabel(const char* name, GameObject* parent, Engine::Vec2 position, Engine::Vec2 size,
                             float fontSize, Engine::Color color) {
    Engine::Text& text = MakeRect(name, parent, position, size).gameObject().AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.bold = true;
    return text;
}

Engine::Text& MakeWordLabel(const char* name, GameObject* parent, std::string_view wordId,
                            Engine::Vec2 position, Engine::Vec2 size, float fontSize, Engine::Color color) {
    Engine::Text& text = MakeValueLabel(name, parent, position, size, fontSize, color);
    text.gameObject().AddComponent<Core::LocalizedText>().SetWordId(std::string(wordId));
    return text;
}

Core::AnimatedButton& MakePillButton(const char* name, GameObject* parent, std::string sprite,
                                     Engine::Vec2 position, Engine::Vec2 size, std::string_view wordId) {
    GameObject& object = MakeRect(name, parent, position, size).gameObject();
    // The image is added directly because MakeImage would switch off raycastTarget, and a button
    // has to receive taps.
    object.AddComponent<Engine::Image>().sprite = std::move(sprite);
    object.AddComponent<Engine::Animator>();
    auto& button = object.AddComponent<Core::AnimatedButton>();
    // The font size follows the button's height: a button 100 units high gets a label of size 42.
    if (!wordId.empty()) MakeWordLabel("Label", &object, wordId, {0, 4}, size, size.y * 0.42f);
    return button;
}

Engine::Image& MakeDimmedBackdrop(GameObject* parent) {
    Engine::Image& dim = MakeImage("Backdrop", parent, "", {0, 0}, kDimSize);
    dim.color = kDim;
    dim.raycastTarget = true;  // a tap beside the frame stays on the popup
    return dim;
}

Core::AnimatedButton& WithClickSound(Core::AnimatedButton& button) {
    // The sound manager is looked up at each click, so the button stays silent while there is
    // none. Every call adds another listener, so call this once per button.
    button.onClick.AddListener([] {
        if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
    });
    return button;
}

PopupFrame MakePopupFrame(const char* name, GameObject* parent, Engine::Vec2 size,
                          std::string_view titleWordId) {
    GameObject& root = MakeRect(name, parent, {0, 0}, size).gameObject();
    root.AddComponent<Engine::CanvasGroup>();
    root.AddComponent<Engine::Animator>().entryState = "Open";
    // The children are made from back to front: backdrop, panel, ribbon, title, close button.
    MakeDimmedBackdrop(&root);
    MakeImage("Frame", &root, "UI/PopupPanel", {0, 0}, size).raycastTarget = true;
    // The ribbon straddles the panel's top edge; the title fills its body (the middle 80 % of the
    // picture, a little above its centre), clear of the folded ends.
    const Engine::Vec2 ribbonSize{size.x * kRibbonWidth, 170};
    // For a panel of 800 by 1000 the ribbon is 672 wide and centred at y 500, the top edge, so 85
    // of its 170 units stand above the panel. The title is then 537.6 wide at y 506.
    MakeImage("Ribbon", &root, "UI/Ribbon", {0, size.y / 2}, ribbonSize);
    const Engine::Vec2 titlePlace{0, size.y / 2 + 6};
    const Engine::Vec2 titleSize{ribbonSize.x * 0.8f, 110};
    PopupFrame frame;
    frame.root = &root;
    frame.title = titleWordId.empty()
                      ? &MakeValueLabel("Title", &root, titlePlace, titleSize, 58)
                      : &MakeWordLabel("Title", &root, titleWordId, titlePlace, titleSize, 58);
    // A title is one line; a long one runs on over the ribbon's folds rather than out of its body.
    frame.title->wrap = false;
    // The button sits just inside the top right corner, at (360, 460) for a panel of 800 by 1000.
    // It gets no listener here, so the caller has to attach the closing action.
    frame.closeButton =
        &MakePillButton("CloseButton", &root, "UI/Close", {size.x / 2 - 40, size.y / 2 - 40}, {120, 120}, "");
    return frame;
}

}  // namespace Lumora::Game::UI
