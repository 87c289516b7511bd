/*
 * Drives the rate and share popups and the link hooks, and checks what reaches the platform:
 * opened addresses, the clipboard and the toast. The fixture builds a scene that popups are opened
 * on and sets the application's identity, which ends up in the store address. Identity, clipboard
 * and setting overrides are reached through static calls, so SetUp and TearDown put them into a
 * known state around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/BaseScene.h"
#include "core/Settings.h"
#include "core/ToastMessage.h"
#include "platform/engine/Application.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "platform/locale/Localization.h"
#include "services/Prompts.h"
#include "services/TOBUConfigs.h"
#include "tests/ads/FindObject.h"
#include "tests/frontend/FrontendFixture.h"

namespace Lumora::Testing {
namespace {

using Services::AppLinks;
using Services::ShareApp;
using Services::TOBUConfigs;

constexpr const char* kIdentifier = "org.lumora.test";

// A screen with a popup stack, the prompts' templates and the run's own clipboard.
class PromptsTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Engine::Store::Use(&store);
        Platform::Locale::LoadFromResources();
        Engine::Application::SetIdentity("1.0", kIdentifier);
        Engine::Application::SetClipboardText("");
        Services::RegisterPrompts(host->engine());
        Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        auto& screen = Engine::CreateGameObject("Screen").AddComponent<Core::BaseScene>();
        screen.canvas = &canvas;
        scene = &screen;
        host->Step();
    }
    void TearDown() override {
        Core::Settings::ClearOverrides();
        Engine::Application::SetIdentity("", "");
        host.reset();
        Engine::Store::Use(nullptr);
        FrontendTest::TearDown();
    }

    void Open(std::string_view path) {
        scene->OpenPopup<Core::Popup>(std::string(path));
        host->RunFor(0.6);
        // Exactly one popup also proves that none opened earlier in the test is still on the
        // stack.
        ASSERT_EQ(scene->OpenPopups().size(), 1u) << path;
    }
    Engine::GameObject* Find(std::string_view name) { return FindAnywhere(host->engine(), name); }
    void Tap(std::string_view name) {
        Engine::GameObject* object = Find(name);
        ASSERT_TRUE(object) << name;
        Click(CentreOf(*object->GetComponent<Engine::RectTransform>()));
        host->RunFor(0.3);  // the button's press animation runs before its action
    }
    // Tests take this count before an action and compare it afterwards, so addresses opened
    // earlier do not matter.
    std::size_t Opened() const { return Engine::Application::openedUrls().size(); }

    Engine::MemoryStore store;
    Core::BaseScene* scene = nullptr;
};

TEST_F(PromptsTest, RatingOpensTheStorePageAndThePopupClosesTwoSecondsLater) {
    // Inside this test the name means the expected address and hides the fixture's member store.
    const std::string store = "market://details?id=" + std::string(kIdentifier);
    EXPECT_EQ(TOBUConfigs::StorePageAddress(), store);
    Open(TOBUConfigs::kRatePopup);
    const std::size_t before = Opened();
    Tap("RateButton");
    ASSERT_EQ(Opened(), before + 1);
    EXPECT_EQ(Engine::Application::openedUrls().back(), store);
    // Tap has already run 0.3 seconds, so this check falls at about 1.7 seconds and the next at
    // about 2.7, on either side of the two-second delay.
    host->RunFor(1.4);
    EXPECT_EQ(scene->OpenPopups().size(), 1u) << "still up while the store opens";
    host->RunFor(1.0);
    EXPECT_TRUE(scene->OpenPopups().empty());

    Open(TOBUConfigs::kRatePopup);
    Tap("CloseButton");
    host->RunFor(0.6);
    EXPECT_TRUE(scene->OpenPopups().empty());
    EXPECT_EQ(Opened(), before + 1) << "closing opens nothing";
}

TEST_F(PromptsTest, SharingPutsTheTextWithTheStorePageOnTheClipboardAndToasts) {
    Open(TOBUConfigs::kSharePopup);
    Tap("ShareButton");
    // SetUp emptied the clipboard, so this text can only come from the tap.
    EXPECT_EQ(Engine::Application::clipboardText(),
              std::string(ShareApp::kShareTextStart) + "market://details?id=" + kIdentifier);
    Engine::GameObject* toast = Find(Core::ToastMessage::kObjectName);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->GetComponent<Engine::Text>()->text, Platform::Locale::Text("prompts.shareCopied"));
    host->RunFor(2.0);
    EXPECT_TRUE(scene->OpenPopups().empty()) << "the popup closes 2 seconds after sharing";
}

TEST_F(PromptsTest, OnlyWebAndStoreAddressesOpenWhateverTheSettingsSay) {
    // Each case overrides the setting `key` with `address`, then calls the matching hook; `opens`
    // says whether one more address must have been opened.
    struct Case {
        const char* name;
        const char* key;
        const char* address;
        bool opens;
    };
    // The command line case has an https address further in, so merely finding a scheme somewhere
    // in the text is not enough to open it.
    const Case cases[] = {
        {"a web privacy page", "links/privacy", "https://lumora.example/p/privacy-policy.html", true},
        {"a web terms page", "links/terms", "http://lumora.example/p/end-user-license-agreement.html", true},
        {"a script", "links/privacy", "javascript:alert(1)", false},
        {"a local file", "links/terms", "file:///etc/passwd", false},
        {"a command line", "links/privacy", "--help https://x.example", false},
        {"no address", "links/terms", "", false},
        {"a store in another scheme", "links/storeHost", "intent://store.example", false},
    };
    const TOBUConfigs::Hooks& hooks = TOBUConfigs::hooks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::Settings::Override(c.key, c.address);
        const std::size_t before = Opened();
        // A string_view compares the characters; == on two plain char pointers would compare the
        // pointers.
        const std::string_view key = c.key;
        if (key == "links/privacy")
            hooks.privacyPolicy();
        else if (key == "links/terms")
            hooks.termsOfService();
        else
            hooks.rateOurGame();
        EXPECT_EQ(Opened(), before + (c.opens ? 1 : 0));
        // The cases share one fixture, so an override left in place would carry over into the next
        // case.
        Core::Settings::ClearOverrides();
    }
}

}  // namespace
}  // namespace Lumora::Testing
