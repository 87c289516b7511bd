/*
 * Builds the developer panel in code: a translucent box with a column of seven buttons. The panel
 * object carries a DummyScript_TOBU_1, and each button's click callback reaches that script
 * through a shared Ref. The script is added before the buttons because their callbacks capture it.
 */
#include "game/common/DeveloperPanelTemplate.h"

#include <functional>
#include <string>

#include "game/common/DummyScript_TOBU_1.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Common {
namespace {

constexpr float kButtonWidth = 420;
constexpr float kButtonHeight = 90;
constexpr float kSpacing = 16;

// Rows count from 0 at the top, and the label serves both as object name and caption.
void AddButton(Engine::GameObject& panel, int row, std::string label, std::function<void()> onClick) {
    Engine::GameObject& button = Engine::CreateGameObject(label, &panel);
    auto& rect = button.AddComponent<Engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so the y offset below runs from the panel's top
    // edge to the button's: -16 for row 0, -122 for row 1, -652 for row 6.
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.SetSize({kButtonWidth, kButtonHeight});
    rect.SetAnchoredPosition({0, -kSpacing - row * (kButtonHeight + kSpacing)});
    button.AddComponent<Engine::Image>().color = {0.2f, 0.2f, 0.25f, 0.9f};
    button.AddComponent<Engine::Button>().onClick.AddListener(std::move(onClick));

    Engine::GameObject& caption = Engine::CreateGameObject("Text", &button);
    caption.AddComponent<Engine::RectTransform>().StretchToParent();
    auto& text = caption.AddComponent<Engine::Text>();
    text.text = std::move(label);
    text.fontSize = 36;
}

}  // namespace

Engine::GameObject& BuildDeveloperPanel(Engine::GameObject* parent) {
    Engine::GameObject& panel = Engine::CreateGameObject(std::string(DeveloperPanelTemplateName), parent);
    auto& rect = panel.AddComponent<Engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    // The 7 must match the number of AddButton calls below. The height is 7 * 106 + 16 = 758,
    // which leaves a 16 unit margin under the last button.
    rect.SetSize({kButtonWidth + 2 * kSpacing, 7 * (kButtonHeight + kSpacing) + kSpacing});
    panel.AddComponent<Engine::Image>().color = {0, 0, 0, 0.5f};
    auto& script = panel.AddComponent<DummyScript_TOBU_1>();

    Engine::Ref<DummyScript_TOBU_1> panelScript(script);
    // Wraps a member function without arguments as a click callback. The Ref is resolved at each
    // press, so a press does nothing once it yields null. GetCoins takes an argument and therefore
    // has its own lambda.
    const auto call = [panelScript](void (DummyScript_TOBU_1::*action)()) {
        return [panelScript, action] {
            if (DummyScript_TOBU_1* target = panelScript.get()) (target->*action)();
        };
    };
    AddButton(panel, 0, "Unlimited lives", call(&DummyScript_TOBU_1::GetUnlimitedLives));
    AddButton(panel, 1, "+" + std::to_string(DeveloperPanelCoins) + " coins", [panelScript] {
        if (DummyScript_TOBU_1* target = panelScript.get()) target->GetCoins(DeveloperPanelCoins);
    });
    AddButton(panel, 2, "+5 Lollipop", call(&DummyScript_TOBU_1::AddBooster0));
    AddButton(panel, 3, "+5 Bomb", call(&DummyScript_TOBU_1::AddBooster1));
    AddButton(panel, 4, "+5 Switch", call(&DummyScript_TOBU_1::AddBooster3));
    AddButton(panel, 5, "+5 Color bomb", call(&DummyScript_TOBU_1::AddBooster4));
    AddButton(panel, 6, "Scratch card", call(&DummyScript_TOBU_1::ScratchCardBtnClicked));
    return panel;
}

}  // namespace Lumora::Game::Common
