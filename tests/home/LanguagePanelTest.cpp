/*
 * Tests the language panel from two sides. The first test runs the whole program with scripted
 * taps and compares the dumped labels and button pictures with the stored choice, over several
 * launches that share one store. The second drives the panel in this process on a headless host
 * with a memory store, which lets it pick languages by name. That second test changes the
 * process-wide store and language, so it has to put both back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Image.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/locale/Localization.h"
#include "services/ChangeLanguages.h"
#include "tests/frontend/ProgramFixture.h"

namespace {

using nlohmann::json;
namespace Locale = Lumora::Platform::Locale;

// These are positions in the word table, not the numbers the store keeps: English is 0 here and 6
// in the store, French 1 here and 7 there.
constexpr int kEnglish = 0, kFrench = 1;
constexpr int kLanguageButton[] = {960, 1760};
constexpr int kFrenchButton[] = {540, 960};
constexpr int kPanelClose[] = {930, 550};

// Taking the point as a reference to an array of two lets the compiler reject any other length.
// Times come out with six decimals: 0.6 gives a press at 0.600000 and a release at 0.700000.
std::string Tap(double at, const int (&p)[2]) {
    return std::to_string(at) + " down " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n" +
           std::to_string(at + 0.1) + " up " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n";
}

class LanguagePanelFlow : public Lumora::Testing::ProgramTest {
protected:
    json RunHome(const std::string& script, double seconds) {
        EXPECT_EQ(Run("--scene HomeScene --seconds " + std::to_string(seconds) + " --input-script " +
                      Script("input.txt", script) + " --dump-scene " + PathArg("dump.json")),
                  0)
            << Output();
        return Dump("dump.json");
    }
    // "UI/Button" marks the chosen language, "UI/ButtonBlue" the ones not chosen.
    static std::string Sprite(const json& dump, const std::string& button) {
        return Object(dump, "Canvas/LanguagePanel/" + button)["sprite"];
    }
};

TEST_F(LanguagePanelFlow, FirstShowingHighlightsTheFirstButtonAndAPickShowsAtOnceAndAfterARestart) {
    // Skips the name page, which would otherwise stand in place of the menu and its language
    // button.
    OpenStore()->SetInt("playername", 1);
    const json first = RunHome(Tap(0.6, kLanguageButton), 1.5);
    EXPECT_EQ(Sprite(first, "English"), "UI/Button");
    EXPECT_EQ(Sprite(first, "French"), "UI/ButtonBlue");
    EXPECT_EQ(Sprite(first, "Spanish"), "UI/ButtonBlue");
    {
        const auto store = OpenStore();
        EXPECT_EQ(store->GetString("firsttimetolang"), "true");
        // The fallback of -1 proves that 0 was really written. Before a pick this key holds 0, the
        // first button; after a pick it holds the language number, such as 7 for French.
        EXPECT_EQ(store->GetInt("selectedLanguageButton", -1), 0);
        EXPECT_EQ(store->GetInt("languagenumber"), 6);
    }

    // The panel opens at 0.6 s and French is picked at 1.3 s. Both the menu behind the panel and
    // the panel's own title must change within this same run.
    const json picked = RunHome(Tap(0.6, kLanguageButton) + Tap(1.3, kFrenchButton), 2.0);
    EXPECT_EQ(Sprite(picked, "French"), "UI/Button");
    EXPECT_EQ(Sprite(picked, "English"), "UI/ButtonBlue");
    EXPECT_EQ(Object(picked, "Canvas/MenuPage/PlayButton/Label")["text"], "Jouer");
    EXPECT_EQ(Object(picked, "Canvas/LanguagePanel/Title")["text"], "Langue");
    {
        const auto store = OpenStore();
        EXPECT_EQ(store->GetInt("languagenumber"), 7);
        EXPECT_EQ(store->GetInt("selectedLanguageButton"), 7);
        EXPECT_EQ(store->GetString("firsttimetolang"), "false");
    }

    // Next launch: the menu is in French, and reopening the panel keeps French chosen.
    const json again = RunHome(Tap(0.6, kLanguageButton) + Tap(1.3, kPanelClose), 2.0);
    EXPECT_EQ(Object(again, "Canvas/MenuPage/PlayButton/Label")["text"], "Jouer");
    EXPECT_FALSE(Shown(again, "Canvas/LanguagePanel"));
    // The back key must close the panel just as its close button does.
    const json backed = RunHome(Tap(0.6, kLanguageButton) + "1.3 back\n", 2.0);
    EXPECT_FALSE(Shown(backed, "Canvas/LanguagePanel"));
    // The highlight now comes from the stored pick; falling back to the first button would light
    // English again.
    const json reopened = RunHome(Tap(0.6, kLanguageButton), 1.5);
    EXPECT_EQ(Sprite(reopened, "French"), "UI/Button");
    EXPECT_EQ(Sprite(reopened, "English"), "UI/ButtonBlue");
}

// The panel's numbers cover thirty languages; a pick of one the word table lacks stops inside the
// table: the language stays and the pick leaves no highlight or flag behind.
TEST(LanguagePanel, APickTheTableCannotShowChangesOnlyTheStoredNumber) {
    Lumora::Engine::MemoryStore store;
    Lumora::Engine::Store::Use(&store);
    Lumora::Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
    Locale::LoadFromResources();
    {
        // The inner block destroys the host and the panel before the memory store is detached
        // below, so they never outlive the store they were given.
        Lumora::Platform::HeadlessHost host;
        Lumora::Services::RegisterLanguagePanel(host.engine());
        Lumora::Engine::GameObject* object = Lumora::Engine::Instantiate("Panels/LanguagePanel");
        ASSERT_NE(object, nullptr);
        host.Step();
        auto* panel = object->GetComponent<Lumora::Services::ChangeLanguages>();
        ASSERT_NE(panel, nullptr);
        // OnButtonClick receives only a name, so the test sets the button that goes with it
        // beforehand.
        panel->selectedLangButton = panel->allLanguageButtons[1];
        panel->OnButtonClick("French");
        ASSERT_EQ(Locale::CurrentLanguageIndex(), kFrench);

        panel->selectedLangButton = panel->allLanguageButtons[0];
        panel->OnButtonClick("German");
        // German is number 8 and only that number is stored. The selected button stays at 7 and
        // French keeps its highlight, although selectedLangButton now points at the first button.
        EXPECT_EQ(Locale::CurrentLanguageIndex(), kFrench);
        EXPECT_EQ(store.GetInt("languagenumber"), 8);
        EXPECT_EQ(store.GetInt("selectedLanguageButton"), 7);
        EXPECT_EQ(panel->allLanguageButtons[1]->gameObject().GetComponent<Lumora::Engine::Image>()->sprite,
                  panel->langSelectedSpr);

        panel->OnButtonClick("Klingon");  // not a language the panel knows: nothing at all
        EXPECT_EQ(store.GetInt("languagenumber"), 8);
    }
    // The chosen language is shared by the whole process, so French would otherwise carry over
    // into tests that run later.
    Locale::SetLanguageByIndex(kEnglish);
    Lumora::Engine::Store::Use(nullptr);
    Locale::LoadFromResources();
}

}  // namespace
