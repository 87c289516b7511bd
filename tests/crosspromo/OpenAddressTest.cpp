/*
 * Runs addresses through OpenURL and compares both its result and the text that reaches a
 * recording handler. The handler writes to a local of the test, so it must be taken out again
 * before the test ends; left installed, it would hold a dangling reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Application.h"

namespace Lumora::Testing {
namespace {

// Addresses come from downloaded documents: only web and store links reach the system's handler.
TEST(OpenAddress, HandsOnOnlyWebAndStoreLinks) {
    std::string handed;
    Engine::Application::SetUrlHandler([&](const std::string& url) {
        handed = url;
        return true;
    });
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org/", true},
        {"market://details?id=org.example.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"example.org/no-scheme", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this a refused address would be compared with the one handed on before it.
        handed.clear();
        EXPECT_EQ(Engine::Application::OpenURL(c.url), c.opened);
        EXPECT_EQ(handed, c.opened ? c.url : "");
    }
    Engine::Application::SetUrlHandler(nullptr);
}

}  // namespace
}  // namespace Lumora::Testing
