// The game's assets folder is looked for where the game runs, in a fixed order.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AssetsFolder.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::AssetsFolder;
namespace fs = std::filesystem;

// A candidate folder counts only if it holds this file.
constexpr const char* MARKER = "Scenes/Boot.json";

// Creates the parent folders as well, because std::ofstream would fail silently without them.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

TEST(AssetsFolder, BesideTheBinaryThenTheInstallPrefixThenTheSourceTree) {
    struct Case {
        const char* name;
        std::vector<const char*> files;  // below the temporary folder
        // The folder the binary is in, not the path of the binary itself.
        const char* executable;
        const char* expected;  // empty: none found
    };
    // Each case leaves out or spoils the earlier places to reach a later one. From usr/bin the
    // install prefix gives usr/share/frosting; from src/build/default/app the search climbs to
    // src, where CMakeLists.txt lies beside assets. The portable case has both of the first two
    // places, which proves their order.
    const std::vector<Case> cases = {
        {"portable copy",
         {"game/assets/Scenes/Boot.json", "game/share/frosting/Scenes/Boot.json"},
         "game",
         "game/assets"},
        {"installed", {"usr/share/frosting/Scenes/Boot.json"}, "usr/bin", "usr/share/frosting"},
        {"developer build",
         {"src/CMakeLists.txt", "src/assets/Scenes/Boot.json"},
         "src/build/default/app",
         "src/assets"},
        {"the nearest source tree wins",
         {"outer/CMakeLists.txt", "outer/assets/Scenes/Boot.json", "outer/src/CMakeLists.txt",
          "outer/src/assets/Scenes/Boot.json"},
         "outer/src/build",
         "outer/src/assets"},
        {"an assets folder without the marker is passed over",
         {"game/assets/Other.json", "share/frosting/Scenes/Boot.json"},
         "game",
         "share/frosting"},
        {"a folder named assets is no source tree without its CMakeLists.txt",
         {"src/assets/Scenes/Boot.json"},
         "src/build/app",
         ""},
        {"nothing", {}, "bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for every case, so files of an earlier one cannot be found.
        Testing::TempFolder root;
        for (const char* file : c.files)
            Touch(root / file);
        // Some cases list no file below the executable's folder, so it has to be made here.
        fs::create_directories(root / c.executable);
        const auto found = AssetsFolder::Find(root / c.executable, MARKER);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(found) << found.value_or("");
        } else {
            ASSERT_TRUE(found);
            // Paths compare element by element: usr/bin/../share/frosting would not equal
            // usr/share/frosting, so Find has to return the normalised form.
            EXPECT_EQ(*found, (root / c.expected).lexically_normal());
        }
    }
}

TEST(AssetsFolder, AnUnknownExecutableFolderFindsNothing) {
    // With no folder to start from there is no candidate, not even one relative to the working
    // directory.
    EXPECT_TRUE(AssetsFolder::Candidates({}).empty());
    EXPECT_FALSE(AssetsFolder::Find({}, MARKER));
}

}  // namespace
