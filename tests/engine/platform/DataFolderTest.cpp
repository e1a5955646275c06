/*
 * Checks where the data folder lies: a path set by SetPath comes first, then XDG_DATA_HOME, then
 * HOME. ScopedEnv changes the environment for a block, and the fixture undoes SetPath after each
 * test, as both are state of the whole process.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, which must outlive the object. A null value unsets the
    // variable.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the setenv below may invalidate the pointer from getenv.
            previous = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::DataFolder::ResetPath(); }
    Testing::TempFolder temp;
};

TEST_F(DataFolderTest, FollowsXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
        EXPECT_EQ(Engine::DataFolder::Path(), temp / "xdg" / "frosting");
        EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "frosting"));
    }
    ScopedEnv relative("XDG_DATA_HOME", "not/absolute");  // ignored, as XDG says
    ScopedEnv home("HOME", temp.Path().c_str());
    // The answer changes with no reset in between, so Path reads the environment anew on each
    // call.
    EXPECT_EQ(Engine::DataFolder::Path(), temp / ".local" / "share" / "frosting");
}

TEST_F(DataFolderTest, CommandLineFolderWinsUntilReset) {
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Engine::DataFolder::SetPath(temp / "chosen" / "deep");
    EXPECT_EQ(Engine::DataFolder::Path(), temp / "chosen" / "deep");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "chosen" / "deep"));
    Engine::DataFolder::ResetPath();
    EXPECT_EQ(Engine::DataFolder::Path(), temp / "xdg" / "frosting");
}

}  // namespace
