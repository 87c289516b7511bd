/*
 * Checks which folder DataFolder::Resolve picks from its override argument, XDG_DATA_HOME and
 * HOME, and that the folder exists afterwards. Each table row sets the environment through a
 * scoped guard, resolves and compares, with the expected paths kept under one temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/DataFolder.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::StoreTests {
namespace {

using Platform::DataFolder;

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // A later setenv may invalidate the pointer getenv returns, so the old value is copied
        // before Apply runs. A variable that was unset leaves old_ empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Not a copy: the name must outlive the object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ChoosesOverrideThenXdgDataHomeThenHomeAndCreatesIt) {
    struct Case {
        const char* name;
        std::optional<std::string> override;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    TempDir dir;
    const std::string root = dir.Path().string();
    const Case cases[] = {
        {"override wins", root + "/custom", root + "/xdg", root + "/custom"},
        {"empty override is none", std::string(), root + "/xdg", root + "/xdg/lumora"},
        {"xdg data home", std::nullopt, root + "/xdg", root + "/xdg/lumora"},
        {"empty xdg data home", std::nullopt, std::string(), root + "/home/.local/share/lumora"},
        {"relative xdg data home", std::nullopt, std::string("relative"), root + "/home/.local/share/lumora"},
        {"no xdg data home", std::nullopt, std::nullopt, root + "/home/.local/share/lumora"},
    };
    const ScopedEnvironment home("HOME", root + "/home");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Rebuilt for each row, so the earlier value is back before the next row sets its own. An
        // empty string leaves the variable set but empty, while nullopt removes it.
        const ScopedEnvironment xdg("XDG_DATA_HOME", test.xdgDataHome);
        const std::string folder = DataFolder::Resolve(test.override);
        EXPECT_EQ(folder, test.expected);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

}  // namespace
}  // namespace Lumora::StoreTests
