/*
 * Checks where pictures are saved and how new ones are named. Resolve is a function of the
 * environment passed to it, so two tables of cases run through one parameterised test without
 * touching real variables. The SaveNew tests then write into temporary folders and check that
 * existing files, links and blocked folders are left as they were.
 */
#include "engine/platform/PicturesFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Engine::PicturesEnvironment;
using Engine::PicturesFolder;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One environment and the folder it should lead to. The pointers refer to string literals, so
// cases can be copied freely.
struct ResolveCase {
    const char* name;
    // Paths below are relative to the test's folder; "" leaves the variable unset.
    const char* home;
    const char* xdgConfigHome;
    const char* xdgPicturesDir;
    // The user-dirs.dirs written under `userDirsIn` (relative), when not null.
    const char* userDirsIn;
    const char* userDirs;
    const char* expected;  // relative to the test's folder; "" for no folder at all
};

class PicturesFolderResolve : public ::testing::TestWithParam<ResolveCase> {
protected:
    Testing::TempFolder temp;
    // An empty text stays empty; joined to the temporary folder it would name that folder instead
    // of an unset variable.
    std::string At(const char* relative) const {
        return relative[0] == '\0' ? std::string() : (temp.Path() / relative).string();
    }
};

TEST_P(PicturesFolderResolve, FindsThePlayersPicturesFolder) {
    const ResolveCase& c = GetParam();
    if (c.userDirs != nullptr) {
        // "@" stands for the test's folder, for user-dirs files that name absolute paths.
        std::string text = c.userDirs;
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
            text.replace(at, 1, temp.Path().string());
        WriteFile(temp.Path() / c.userDirsIn / "user-dirs.dirs", text);
    }
    const PicturesEnvironment environment{At(c.home), At(c.xdgConfigHome), At(c.xdgPicturesDir)};
    // With no folder expected this compares with an empty path, which is how Resolve says there is
    // none.
    EXPECT_EQ(PicturesFolder::Resolve(environment), fs::path(At(c.expected)));
}

// The order these cases fix: XDG_PICTURES_DIR from the environment, then user-dirs.dirs, then
// Pictures below home, each with Frosting added. When XDG_CONFIG_HOME is set, the file is looked
// for only there, and one in home/.config is not a second chance.
const ResolveCase RESOLVE_CASES[] = {
    {"NoUserDirsFallsBackToHomePictures", "home", "", "", nullptr, nullptr,
     "home/Pictures/Frosting"},
    {"XdgConfigHomeHoldsTheUserDirs", "home", "config", "", "config",
     "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "home/Fotos/Frosting"},
    {"XdgConfigHomeWithoutUserDirsIgnoresTheHomeConfig", "home", "config", "", "home/.config",
     "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "home/Pictures/Frosting"},
    {"XdgPicturesDirInTheEnvironmentWins", "home", "", "env-pictures", "home/.config",
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "env-pictures/Frosting"},
    {"NoHomeAndNoXdgGivesNoFolder", "", "", "", nullptr, nullptr, ""},
};

// The case names become test names, so they have to be unique within a table and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PicturesFolderResolve, ::testing::ValuesIn(RESOLVE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// What the desktop's user-dirs.dirs in home/.config says, with nothing else set.
struct UserDirsCase {
    const char* name;
    const char* userDirs;
    const char* expected;  // relative to the test's folder
};

// An entry that is relative, commented out or equal to the home folder counts as no entry, and the
// result falls back to home/Pictures. With several valid assignments the last one counts.
const UserDirsCase USER_DIRS_CASES[] = {
    {"HomeIsExpanded",
     "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "home/Bilder/Frosting"},
    {"AnAbsolutePath", "XDG_PICTURES_DIR=\"@/photos\"\n", "photos/Frosting"},
    {"TheLastAssignmentHolds", "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
     "home/New/Frosting"},
    {"PicturesDirSetToHomeMeansNone", "XDG_PICTURES_DIR=\"$HOME/\"\n", "home/Pictures/Frosting"},
    {"ARelativePathIsIgnored", "XDG_PICTURES_DIR=\"Pictures\"\n", "home/Pictures/Frosting"},
    {"AnUnquotedValueAndSpacesAreRead", "  XDG_PICTURES_DIR = $HOME/Pics  \n",
     "home/Pics/Frosting"},
    {"ACommentedLineIsNotRead", "#XDG_PICTURES_DIR=\"$HOME/Hidden\"\n", "home/Pictures/Frosting"},
    {"AnUnrelatedKeyWithTheSamePrefixIsNotRead", "XDG_PICTURES_DIR_OLD=\"$HOME/Old\"\n",
     "home/Pictures/Frosting"},
};

// Widens the short cases to full ones: home is set, both XDG variables are unset, and the text
// goes into home/.config.
std::vector<ResolveCase> UserDirsResolveCases() {
    std::vector<ResolveCase> cases;
    for (const UserDirsCase& c : USER_DIRS_CASES)
        cases.push_back({c.name, "home", "", "", "home/.config", c.userDirs, c.expected});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(UserDirs, PicturesFolderResolve,
                         ::testing::ValuesIn(UserDirsResolveCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With an empty home, $HOME cannot be expanded and the entry is dropped rather than read as
// /Pictures. An absolute path needs no home, and its line is read without a closing newline.
TEST(PicturesFolderTest, ParseUserDirsWithoutAHomeSkipsHomeRelativeEntries) {
    EXPECT_EQ(PicturesFolder::ParseUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", {}),
              fs::path());
    EXPECT_EQ(PicturesFolder::ParseUserDirs("XDG_PICTURES_DIR=\"/srv/pics\"", {}),
              fs::path("/srv/pics"));
}

TEST(PicturesFolderTest, TheCommandLineFolderWinsUntilReset) {
    Testing::TempFolder temp;
    PicturesFolder::SetPath(temp / "chosen");
    // The chosen folder is used as it is, with no Frosting added.
    EXPECT_EQ(PicturesFolder::Path(), temp / "chosen");
    PicturesFolder::ResetPath();
    // The real folder depends on the machine, so it is compared with what Resolve gives for the
    // process environment.
    EXPECT_EQ(PicturesFolder::Path(), PicturesFolder::Resolve(PicturesEnvironment::FromProcess()));
}

// SaveNew stores the bytes as given, so they need not form a complete picture.
const std::vector<std::uint8_t> BYTES = {0x89, 'P', 'N', 'G', 1, 2, 3};

TEST(PicturesFolderTest, SaveNewCreatesTheFolderAndNeverReplacesAPicture) {
    Testing::TempFolder temp;
    // Neither level exists yet, so SaveNew has to create both.
    const fs::path folder = temp / "a" / "b";
    const Engine::SavedPicture first = PicturesFolder::SaveNew(folder, "cake", ".png", BYTES);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.path, folder / "cake.png");
    EXPECT_EQ(ReadFile(first.path), std::string(BYTES.begin(), BYTES.end()));

    // A picture the player put there under the next name is skipped, not written over.
    WriteFile(folder / "cake-2.png", "mine");
    const Engine::SavedPicture second = PicturesFolder::SaveNew(folder, "cake", ".png", BYTES);
    ASSERT_TRUE(second.ok) << second.error;
    // cake.png and cake-2.png are taken, so the number goes on to 3; numbering starts at 2.
    EXPECT_EQ(second.path, folder / "cake-3.png");
    EXPECT_EQ(ReadFile(folder / "cake-2.png"), "mine");
    EXPECT_EQ(ReadFile(first.path), std::string(BYTES.begin(), BYTES.end()));
}

TEST(PicturesFolderTest, AnUnwritableFolderIsReportedAndLeavesNothing) {
    Testing::TempFolder temp;
    // A file where the folder should be: not writable whoever runs the test.
    WriteFile(temp / "blocked", "a file");
    struct Case {
        const char* name;
        fs::path folder;
    };
    // Three ways to have no usable folder: its path is a file, its parent is a file, or the path
    // is empty, as Resolve returns when it finds no home.
    const Case cases[] = {
        {"a file in the way", temp / "blocked"},
        {"below a file", temp / "blocked" / "Frosting"},
        {"no folder at all", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::SavedPicture saved = PicturesFolder::SaveNew(c.folder, "cake", ".png", BYTES);
        EXPECT_FALSE(saved.ok);
        EXPECT_FALSE(saved.error.empty());
        // A failed save names no path, so a caller cannot take it for a written file.
        EXPECT_TRUE(saved.path.empty());
    }
    EXPECT_EQ(ReadFile(temp / "blocked"), "a file");
}

TEST(PicturesFolderTest, ANameTakenByALinkIsNotFollowed) {
    // Opening the taken name would write through the link into whatever it points at.
    Testing::TempFolder temp;
    WriteFile(temp / "elsewhere.png", "kept");
    fs::create_directories(temp / "pics");
    std::error_code error;
    // The error_code form does not throw, so a file system without links skips the test instead of
    // failing it.
    fs::create_symlink(temp / "elsewhere.png", temp / "pics" / "cake.png", error);
    if (error)
        GTEST_SKIP() << "no symlink: " << error.message();
    const Engine::SavedPicture saved =
        PicturesFolder::SaveNew(temp / "pics", "cake", ".png", BYTES);
    ASSERT_TRUE(saved.ok) << saved.error;
    // The link itself counts as a taken name, so the picture goes to the next number.
    EXPECT_EQ(saved.path, temp / "pics" / "cake-2.png");
    EXPECT_EQ(ReadFile(temp / "elsewhere.png"), "kept");
}

}  // namespace
