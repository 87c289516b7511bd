/*
 * Tests word lookup by language against small word files that each test writes into its own
 * temporary folder. The fixture puts in a memory store for the saved language and a log sink that
 * collects lines, and takes both out again afterwards. A test writes its files, calls Load, picks
 * a language by position and then compares texts, the stored position and the log. The last test
 * leaves the fixture aside and compares the shipped word files of the languages with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LocalizedText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/locale/Localization.h"

namespace {

namespace fs = std::filesystem;
namespace Locale = Lumora::Platform::Locale;
using Lumora::Engine::Store;

// Positions in the list of supported languages. The same numbers are saved in the store, so they
// must follow the list's order.
constexpr int kEnglish = 0;
constexpr int kFrench = 1;
constexpr int kSpanish = 2;

// A word folder of its own per test, a fresh store, and the shipped words back afterwards.
class LocalizationTest : public ::testing::Test {
protected:
    // The folder bears the test's name, so tests do not share files, and it is cleared first in
    // case an earlier run stopped before its teardown.
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("lumora-words-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        Store::Use(&store);
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        // Each line is copied into a string because a string_view does not own its characters.
        previousSink = Lumora::Engine::Log::SetSink(
            [this](Lumora::Engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink and the store go first because both lead into this object. The shipped words are
    // loaded after that, so the reload neither writes to the test's log nor picks up a language
    // the test saved.
    void TearDown() override {
        Lumora::Engine::Log::SetSink(previousSink);
        Store::Use(nullptr);
        Lumora::Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Locale::LoadFromResources();
        fs::remove_all(folder);
    }

    // Creates the language's folder on first use. A language a test never writes for has no folder
    // at all, which some tests depend on.
    void Write(const std::string& language, const std::string& file, const std::string& text) {
        fs::create_directories(folder / language);
        std::ofstream(folder / language / file) << text;
    }
    void Load() { Locale::Load(folder.string()); }
    // Searches all lines since SetUp, because the log is not emptied between loads.
    bool Logged(const std::string& part) const {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path folder;
    // Outlives each Load within a test, which lets a second Load stand for a restart of the game.
    Lumora::Engine::MemoryStore store;
    Lumora::Engine::Log::Sink previousSink;
    std::vector<std::string> log;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageThenEnglishThenTheId) {
    Write("English", "home.json", R"({"PlayID": "Play", "OnlyEnglishID": "Only English"})");
    Write("French", "home.json", R"({"PlayID": "Jouer"})");
    Load();
    ASSERT_TRUE(Locale::SetLanguageByIndex(kFrench));

    struct Case {
        const char* id;
        const char* expected;
    };
    // One id for each step of the search: found in French, found only in English, and found
    // nowhere, where the id itself comes back. An empty id gives an empty text.
    for (const Case& c : {Case{"PlayID", "Jouer"}, Case{"OnlyEnglishID", "Only English"},
                          Case{"NoSuchID", "NoSuchID"}, Case{"", ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Locale::Text(c.id), c.expected);
    }
    // Spanish has no folder at all: every word falls back to English.
    ASSERT_TRUE(Locale::SetLanguageByIndex(kSpanish));
    EXPECT_EQ(Locale::Text("PlayID"), "Play");
    EXPECT_TRUE(Logged("Spanish"));
}

TEST_F(LocalizationTest, MergesEveryFileOfALanguageAndSkipsBadOnes) {
    Write("English", "home.json", R"({"HomeID": "Home"})");
    Write("English", "map.json", R"({"MapID": "Map", "HomeID": "Second home"})");
    Write("English", "broken.json", R"({"BrokenID": "Bro)");
    Write("English", "list.json", R"(["ListID"])");
    // A single value that is not a string rejects the whole file, so GoodID is lost along with
    // NumberID.
    Write("English", "number.json", R"({"NumberID": 3, "GoodID": "kept only if the file is"})");
    Write("English", "notes.txt", R"({"NotesID": "not a word file"})");
    Load();

    EXPECT_EQ(Locale::Text("HomeID"), "Home");  // the first file by name keeps a word given twice
    EXPECT_EQ(Locale::Text("MapID"), "Map");
    for (const char* skipped : {"BrokenID", "ListID", "NumberID", "GoodID", "NotesID"}) {
        SCOPED_TRACE(skipped);
        EXPECT_EQ(Locale::Text(skipped), skipped);
    }
    // The text file is not in this list: it is passed over for its extension, and the test does
    // not ask for a log line about it.
    for (const char* file : {"broken.json", "list.json", "number.json"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(Logged(file));
    }
    EXPECT_TRUE(Logged("\"HomeID\""));
}

TEST_F(LocalizationTest, APositionTheListLacksChangesNothing) {
    Write("English", "home.json", R"({"PlayID": "Play"})");
    Write("French", "home.json", R"({"PlayID": "Jouer"})");
    Load();
    ASSERT_TRUE(Locale::SetLanguageByIndex(kFrench));
    int changes = 0;
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // returns.
    const Locale::ListenerId id = Locale::AddLanguageChangeListener([&] { ++changes; });

    // With three languages the valid positions are 0 to 2, so 3 is the first one past the end. A
    // refused position must leave the language, the words and the saved value alone and must not
    // call the listener.
    for (const int position : {-1, 3, 6, 29}) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(Locale::SetLanguageByIndex(position));
        EXPECT_EQ(Locale::CurrentLanguageIndex(), kFrench);
        EXPECT_EQ(Locale::Text("PlayID"), "Jouer");
        EXPECT_EQ(Store::GetInt("LanguageSaveFile"), kFrench);
    }
    EXPECT_EQ(changes, 0);

    EXPECT_TRUE(Locale::SetLanguageByIndex(kEnglish));
    EXPECT_EQ(changes, 1);
    Locale::RemoveLanguageChangeListener(id);
    // The change itself succeeds, but the removed listener no longer hears of it and the count
    // stays at 1.
    EXPECT_TRUE(Locale::SetLanguageByIndex(kSpanish));
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, TheSavedLanguageComesBackOnTheNextLoad) {
    Write("English", "home.json", R"({"PlayID": "Play"})");
    Write("Spanish", "home.json", R"({"PlayID": "Jugar"})");
    Load();
    EXPECT_EQ(Locale::CurrentLanguageIndex(), kEnglish);  // nothing saved yet
    ASSERT_TRUE(Locale::SetLanguageByIndex(kSpanish));
    Load();
    EXPECT_EQ(Locale::CurrentLanguageIndex(), kSpanish);
    EXPECT_EQ(Locale::Text("PlayID"), "Jugar");

    // A saved name the game no longer offers is ignored rather than trusted.
    for (const int saved : {3, 6, -7}) {
        SCOPED_TRACE(saved);
        // Writes straight to the store, because SetLanguageByIndex would refuse these values. The
        // language is Spanish before the first round, so the return to English is the work of
        // Load.
        Store::SetInt("LanguageSaveFile", saved);
        Load();
        EXPECT_EQ(Locale::CurrentLanguageIndex(), kEnglish);
    }
}

TEST_F(LocalizationTest, LocalizedTextFollowsTheLanguageWhileEnabled) {
    Write("English", "home.json", R"({"PlayID": "Play", "SaveID": "Save"})");
    Write("French", "home.json", R"({"PlayID": "Jouer", "SaveID": "Enregistrer"})");
    Load();
    Lumora::Platform::HeadlessHost host;
    auto& object = Lumora::Engine::CreateGameObject("PlayLabel");
    auto& text = object.AddComponent<Lumora::Engine::Text>();
    auto& localized = object.AddComponent<Lumora::Core::LocalizedText>();
    localized.wordId = "PlayID";
    // The word id is set after the component was added, so the label is read only after the host
    // has run a step.
    host.Step();
    EXPECT_EQ(text.text, "Play");

    // No step follows, so the new text has to arrive during the call itself.
    Locale::SetLanguageByIndex(kFrench);
    EXPECT_EQ(text.text, "Jouer");

    // A disabled label keeps its French text through the change to English.
    object.SetActive(false);
    Locale::SetLanguageByIndex(kEnglish);
    EXPECT_EQ(text.text, "Jouer");
    object.SetActive(true);  // catches up on enable
    EXPECT_EQ(text.text, "Play");

    localized.SetWordId("SaveID");
    EXPECT_EQ(text.text, "Save");
    Lumora::Engine::Destroy(object);
    // The step lets the destroy finish before the language changes. Nothing is asserted after
    // that: the test passes if the change does not reach the dead label.
    host.Step();
    Locale::SetLanguageByIndex(kFrench);  // a destroyed text is no longer told
}

// Every word the game shows exists in every language, so no text falls back to English by mistake.
TEST(ShippedWords, EveryLanguageHasEveryWordOfEveryFile) {
    const fs::path root = fs::path(LUMORA_SOURCE_DIR) / "resources" / "Localization";
    // Collects the file names of all languages together, so a file that only one language has is
    // reported as missing in the others.
    std::set<std::string> files;
    for (const std::string& language : Locale::SupportedLanguages()) {
        // Stops here if the folder is absent, since the directory iterator would throw on it.
        ASSERT_TRUE(fs::is_directory(root / language)) << language;
        for (const auto& entry : fs::directory_iterator(root / language))
            files.insert(entry.path().filename());
    }
    for (const std::string& file : files) {
        // One set of ids per language, in the order of SupportedLanguages. The array, the loop and
        // the comparisons below are laid out for three languages and have to grow with that list.
        std::set<std::string> ids[3];
        for (std::size_t language = 0; language < 3; ++language) {
            const fs::path path = root / Locale::SupportedLanguages()[language] / file;
            SCOPED_TRACE(path.string());
            std::ifstream in(path);
            ASSERT_TRUE(in) << "missing";
            // With exceptions turned off, bad JSON yields a discarded value, which is not an
            // object. The next assertion therefore catches both broken text and a file of the
            // wrong shape.
            const nlohmann::json words = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(words.is_object());
            for (const auto& [id, text] : words.items()) {
                EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << id;
                ids[language].insert(id);
            }
        }
        // Comparing English with each of the other two is enough, since sets equal to the same set
        // are equal to each other.
        EXPECT_EQ(ids[0], ids[1]) << file << ": English and French differ";
        EXPECT_EQ(ids[0], ids[2]) << file << ": English and Spanish differ";
    }
}

}  // namespace
