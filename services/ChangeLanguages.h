#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimatedButton.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Services {

// On each language button: where it sits in the panel and which language it stands for.
class LangButtonCount : public Engine::Component {
public:
    int languageButtonCount = 0;
    int languageNumber = 0;
};

// The language panel: a button per language the game offers, the chosen one highlighted.
class ChangeLanguages : public Engine::Behaviour {
public:
    // The language numbers the panel and the store use, 0 "Afrikaans" to 29 "Vietnamese".
    static std::optional<int> LanguageNumber(std::string_view name);
    static std::string_view LanguageName(int number);
    // The number stored on the panel's first run: English.
    static constexpr int kDefaultLanguageNumber = 6;

    static inline int currentLanguage = 0;

    std::vector<Engine::Ref<LangButtonCount>> allLanguageButtons;
    std::string langSelectedSpr = "UI/Button";
    std::string normalSpr = "UI/ButtonBlue";
    // The button the last tap went to; its panel position is the one highlighted after a pick.
    Engine::Ref<LangButtonCount> selectedLangButton;
    int mynum = 0;
    int btnCount = 0;

    void OnButtonClick(std::string_view btnName);
    void CloseBtnClicked();

protected:
    void OnEnable() override;
    void Start() override;

private:
    // Switches the localisation table to the language of `number`; false when it has no such language.
    static bool SwitchTable(int number);
    void ShowAllPlain();
    void Highlight(LangButtonCount& button);
};

// Registers the panel under the template name the home screen opens it by.
void RegisterLanguagePanel(Engine::Engine& engine);

}  // namespace Lumora::Services
