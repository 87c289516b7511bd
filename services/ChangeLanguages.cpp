/*
 * Builds the language panel from a template and turns a tap on one of its buttons into a language
 * change that is kept for later launches. A tap records which button it came from; the language
 * name then becomes a language number, the localisation table is switched and the page's texts are
 * refreshed. Two numberings run side by side: the language number, which goes into the store, and
 * the button's place in the panel, which picks the highlight. A stored first-time flag decides
 * whether the default language applies or the player's earlier pick is shown.
 */
#include "services/ChangeLanguages.h"

#include <algorithm>
#include <array>

#include "core/SoundManager.h"
#include "core/TextLocalisation.h"
#include "game/common/ProgressKeys.h"
#include "game/scenes/HomeScene.h"
#include "game/ui/MapWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/locale/Localization.h"

namespace Lumora::Services {
namespace {

namespace Keys = Game::Common::LanguageKeys;

// Position is the language number.
constexpr std::array<std::string_view, 30> kLanguageNames = {
    "Afrikaans", "Arabic",     "Bulgarian", "Chinese",    "Danish",     "Dutch",     "English",  "French",
    "German",    "Greek",      "Hungarian", "Icelandic",  "Indonesian", "Italian",   "Japanese", "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Portuguese", "Romanian",   "Russian",   "Slovak",   "Slovenian",
    "Spanish",   "Swedish",    "Thai",      "Turkish",    "Ukrainian",  "Vietnamese"};

// The panel's buttons: the languages the word table has, each named in its own language.
struct PanelLanguage {
    // Has to match an entry of kLanguageNames exactly: the builder looks its number up, and the
    // tap handler does so again.
    const char* name;
    const char* wordId;
};
// The order here is the order of the buttons in the panel, and the first entry is the one
// highlighted before any pick.
constexpr std::array<PanelLanguage, 3> kPanelLanguages = {
    {{"English", "LanguageEnglishID"}, {"French", "LanguageFrenchID"}, {"Spanish", "LanguageSpanishID"}}};

void PlayButtonSound() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
}

// Buttons are appended in the order they are made, so button i sits at allLanguageButtons[i] and
// its languageButtonCount is i. OnButtonClick relies on that match to find the button to
// highlight.
Engine::GameObject& BuildLanguagePanel(Engine::GameObject* parent) {
    const Game::UI::PopupFrame frame =
        Game::UI::MakePopupFrame("LanguagePanel", parent, {860, 900}, "LanguageTitleID");
    auto& panel = frame.root->AddComponent<ChangeLanguages>();
    const Engine::Ref<ChangeLanguages> self(&panel);
    frame.closeButton->onClick.AddListener([self] {
        if (ChangeLanguages* p = self.get()) p->CloseBtnClicked();
    });
    for (std::size_t i = 0; i < kPanelLanguages.size(); ++i) {
        const PanelLanguage& language = kPanelLanguages[i];
        // The rows are 200 apart, which puts the three buttons at y 200, 0 and -200.
        Core::AnimatedButton& button =
            Game::UI::MakePillButton(language.name, frame.root, panel.normalSpr,
                                     {0, 200 - static_cast<float>(i) * 200}, {560, 150}, language.wordId);
        auto& count = button.gameObject().AddComponent<LangButtonCount>();
        count.languageButtonCount = static_cast<int>(i);
        // Reading the optional unchecked relies on the panel's names being in kLanguageNames.
        // French gets number 7 here, while its panel position is 1.
        count.languageNumber = *ChangeLanguages::LanguageNumber(language.name);
        panel.allLanguageButtons.emplace_back(&count);
        const Engine::Ref<LangButtonCount> countRef(&count);
        const std::string name = language.name;
        // The tapped button is recorded before OnButtonClick runs, because that method reads
        // selectedLangButton to choose the highlight.
        button.onClick.AddListener([self, countRef, name] {
            ChangeLanguages* p = self.get();
            if (!p) return;
            p->selectedLangButton = countRef;
            p->OnButtonClick(name);
        });
    }
    return *frame.root;
}

}  // namespace

// The match is exact and case-sensitive, so a name spelled differently gives no number. Spanish
// gives 24.
std::optional<int> ChangeLanguages::LanguageNumber(std::string_view name) {
    const auto found = std::find(kLanguageNames.begin(), kLanguageNames.end(), name);
    if (found == kLanguageNames.end()) return std::nullopt;
    return static_cast<int>(found - kLanguageNames.begin());
}

// The range is checked before the number is made unsigned, since -1 would otherwise turn into a
// huge index. Both -1 and 30 give an empty name.
std::string_view ChangeLanguages::LanguageName(int number) {
    return number >= 0 && number < static_cast<int>(kLanguageNames.size())
               ? kLanguageNames[static_cast<std::size_t>(number)]
               : std::string_view();
}

bool ChangeLanguages::SwitchTable(int number) {
    // The table lists its languages by name; a number whose language it lacks has no position there,
    // and the switch fails inside the table.
    const auto& languages = Platform::Locale::SupportedLanguages();
    const auto found = std::find(languages.begin(), languages.end(), LanguageName(number));
    const int position = found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
    return Platform::Locale::SetLanguageByIndex(position);
}

// SelectedLanguageButton holds a language number, not a panel position, so it is compared with
// languageNumber: after a pick of French it is 7. Its starting value 0 matches no button of this
// panel, but the first-time branch returns before reading it.
void ChangeLanguages::OnEnable() {
    if (!Keys::FirstTimeToLang.Exists()) Keys::FirstTimeToLang.Set(true);
    if (!Keys::SelectedLanguageButton.Exists()) Keys::SelectedLanguageButton.Set(0);
    ShowAllPlain();
    if (Keys::FirstTimeToLang.Get()) {
        if (!allLanguageButtons.empty() && allLanguageButtons.front()) Highlight(*allLanguageButtons.front());
        return;
    }
    const int selected = Keys::SelectedLanguageButton.Get();
    for (const auto& button : allLanguageButtons) {
        if (button && button->languageNumber == selected) Highlight(*button);
    }
}

void ChangeLanguages::Start() {
    // The default language applies only until the player has picked one: a pick made on an earlier
    // launch is not undone each time the panel first shows.
    if (!Keys::FirstTimeToLang.Get()) return;
    // The first-time flag stays true here, so the default is applied again on later launches until
    // a pick in OnButtonClick clears it.
    Keys::LanguageNumber.Set(kDefaultLanguageNumber);
    if (SwitchTable(kDefaultLanguageNumber)) currentLanguage = kDefaultLanguageNumber;
}

void ChangeLanguages::OnButtonClick(std::string_view btnName) {
    const std::optional<int> number = LanguageNumber(btnName);
    if (!number) return;
    PlayButtonSound();
    mynum = *number;
    Keys::LanguageNumber.Set(mynum);
    // A failed switch ends the tap here, with the highlight and the first-time flag as they were.
    if (!SwitchTable(mynum)) return;
    currentLanguage = mynum;
    Platform::Locale::ReapplyCurrentLanguage();
    // Highlight does not reset the other buttons, so they are made plain first to leave just one
    // marked.
    ShowAllPlain();
    btnCount = selectedLangButton ? selectedLangButton->languageButtonCount : 0;
    Keys::SelectedLanguageButton.Set(mynum);
    if (btnCount >= 0 && btnCount < static_cast<int>(allLanguageButtons.size())) {
        if (LangButtonCount* button = allLanguageButtons[static_cast<std::size_t>(btnCount)].get())
            Highlight(*button);
    }
    Keys::FirstTimeToLang.Set(false);
    if (Core::TextLocalisation* page = Core::TextLocalisation::instance.get())
        page->RefreshLanguageForAllTexts();
}

// The panel is hidden rather than destroyed, so OnEnable sets the highlight afresh when it is
// shown again.
void ChangeLanguages::CloseBtnClicked() {
    PlayButtonSound();
    gameObject().SetActive(false);
}

void ChangeLanguages::ShowAllPlain() {
    for (const auto& button : allLanguageButtons) {
        if (!button) continue;
        if (auto* image = button->gameObject().GetComponent<Engine::Image>()) image->sprite = normalSpr;
    }
}

void ChangeLanguages::Highlight(LangButtonCount& button) {
    if (auto* image = button.gameObject().GetComponent<Engine::Image>()) image->sprite = langSelectedSpr;
}

void RegisterLanguagePanel(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(Game::Scenes::kLanguagePanelTemplate), BuildLanguagePanel);
}

}  // namespace Lumora::Services
