// The layer order of game/README.md, checked against every include line of our code and the
// game's CMake files: a folder uses only folders below it, the engine nothing of the game or
// the SDK stand-ins, the stand-ins nothing of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns the drawing in the README into a rank per folder and judges include paths and CMake target
// names by those ranks. ParseOrder gives the ranks, FolderOf and LayerName cut a path down to the
// key they are stored under, and CheckInclude answers with an empty string or the reason for a
// refusal. The LayerOrderRules tests feed this with a made-up drawing and made-up paths. The
// LayerOrder tests read the real README through ReadOrder and walk the source tree below ROOT, so
// they need the sources on disk when they run.
const fs::path ROOT = FROSTING_SOURCE_DIR;

/// Folder of `game/` (as "render", "tools/piping") to its line in the drawing, 0 the lowest.
using LayerOrder = std::map<std::string, int>;

// The carriage return counts as blank, so a README with Windows line ends still matches the fence
// exactly. Text of blanks alone has to leave early, since substr at npos would throw.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// The ```layers block of the README: the top line first, `#` starts a comment.
std::optional<LayerOrder> ParseOrder(std::istream& readme, std::vector<std::string>& problems) {
    // Kept from top to bottom, because a line's rank is only known once the number of lines is.
    std::vector<std::vector<std::string>> lines;
    bool inside = false;
    bool found = false;
    for (std::string line; std::getline(readme, line);) {
        const std::string trimmed = Trim(line);
        if (!inside && trimmed == "```layers") {
            inside = found = true;
            continue;
        }
        // Reading stops at the first closing fence, so a second layers block is not looked at. A
        // block that is never closed runs to the end of the stream.
        if (inside && trimmed.starts_with("```"))
            break;
        if (!inside)
            continue;
        // Without a '#', find gives npos and substr keeps the whole line. A line holding only a
        // comment or blanks yields no folders and is dropped below, so it takes up no rank.
        std::istringstream words(trimmed.substr(0, trimmed.find('#')));
        std::vector<std::string> folders;
        for (std::string folder; words >> folder;)
            folders.push_back(folder);
        if (!folders.empty())
            lines.push_back(folders);
    }
    // A missing block is nullopt plus a problem; a block with nothing in it is an empty order and
    // no problem.
    if (!found) {
        problems.push_back("game/README.md has no ```layers block");
        return std::nullopt;
    }
    LayerOrder order;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const std::string& folder : lines[i]) {
            // The top line gets the highest rank: of five lines, i = 0 gives 4 and i = 4 gives 0.
            // Folders on one line share a rank, which makes them siblings.
            const int rank = static_cast<int>(lines.size() - 1 - i);
            // emplace keeps the first entry, so a folder drawn twice stays at its upper place and
            // is reported.
            if (!order.emplace(folder, rank).second)
                problems.push_back("game/README.md draws " + folder + " twice");
        }
    }
    return order;
}

/// "game/tools/piping/StrokeAuto.h" -> "game/tools/piping"; "engine/core/Ref.h" -> "engine".
std::string FolderOf(const std::string& path) {
    const auto first = path.find('/');
    const std::string top = path.substr(0, first);
    // A path without a slash, such as "vector", comes back whole, as does the top folder of
    // anything outside game/.
    if (top != "game" || first == std::string::npos)
        return top;
    const auto second = path.find('/', first + 1);
    if (second == std::string::npos)
        return top;
    std::string folder = path.substr(0, second);
    // Only tools is split one level deeper: "game/tools/fill/sub/A.h" gives "game/tools/fill",
    // while "game/render/sub/A.h" gives "game/render". A file straight in tools/ stays with
    // "game/tools".
    if (folder == "game/tools") {
        const auto third = path.find('/', second + 1);
        if (third != std::string::npos)
            folder = path.substr(0, third);
    }
    return folder;
}

/// "game/render" -> "render"; empty for a file straight in game/.
std::string LayerName(const std::string& folder) {
    // Five is the length of "game/"; the bare "game" has four characters and gives the empty name.
    // Expects a folder of game/ as FolderOf returns it.
    return folder.size() > 5 ? folder.substr(5) : "";
}

// Any other top folder counts as an outside library, which CheckInclude lets through. "tests" is
// listed so that including it from the other folders is refused.
bool IsOurs(const std::string& top) {
    return top == "engine" || top == "sdk" || top == "native" || top == "game" || top == "app" ||
           top == "tests";
}

/// Empty when `file` may include `included`, else why not.
std::string CheckInclude(const LayerOrder& order, const std::string& file,
                         const std::string& included) {
    const std::string from = FolderOf(file);
    const std::string to = FolderOf(included);
    const std::string fromTop = from.substr(0, from.find('/'));
    const std::string toTop = to.substr(0, to.find('/'));
    // This comes before the drawing is asked, so files of one folder may include each other even
    // when that folder is not drawn.
    if (!IsOurs(toTop) || from == to)
        return "";
    // What each top folder may reach. The "game" entry in its own row is what lets an include
    // between two game folders go on to the rank check. "tests" has no row, so a file there would
    // be refused our other folders.
    static const std::map<std::string, std::set<std::string>> TOPS = {
        {"engine", {"engine"}},
        {"sdk", {"engine", "sdk"}},
        {"native", {"native"}},
        {"game", {"engine", "sdk", "native", "game"}},
        {"app", {"engine", "sdk", "native", "game", "app"}},
    };
    const auto allowed = TOPS.find(fromTop);
    if (allowed == TOPS.end() || !allowed->second.contains(toTop))
        return fromTop + " never includes " + toTop;
    if (fromTop != "game" || toTop != "game")
        return "";
    // A file straight in game/ has the empty layer name, which no drawing can hold, so it is
    // reported as not drawn once it reaches into a game folder.
    const auto own = order.find(LayerName(from));
    const auto other = order.find(LayerName(to));
    if (own == order.end())
        return from + " is not drawn in game/README.md";
    if (other == order.end())
        return to + " is not drawn in game/README.md";
    // Equal rank is refused as well: with tools/piping and tools/fill on one line, neither may use
    // the other.
    if (other->second == own->second)
        return to + " is a sibling of " + from + " in game/README.md";
    if (other->second > own->second)
        return to + " lies above " + from + " in game/README.md";
    return "";
}

// Problems in the drawing fail the calling test without ending it. A README that cannot be opened
// reads as one without a block, and the order returned is then empty.
LayerOrder ReadOrder() {
    std::ifstream readme(ROOT / "game" / "README.md");
    std::vector<std::string> problems;
    const std::optional<LayerOrder> order = ParseOrder(readme, problems);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    return order.value_or(LayerOrder{});
}

std::vector<fs::path> FilesBelow(const std::string& top, const std::set<std::string>& endings) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(ROOT / top)) {
        if (entry.is_regular_file() && endings.contains(entry.path().extension().string()))
            files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting makes failures come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The generic form has forward slashes on each platform, and those are what FolderOf splits at.
std::string Relative(const fs::path& path) {
    return fs::relative(path, ROOT).generic_string();
}

// The drawing below ranks gameplay 4, the two tools 3, render 2, economy and audio 1, and
// framework 0. The folders services and newfolder are left out of it, so their cases are refused
// for not being drawn rather than for their rank.
TEST(LayerOrderRules, AFolderUsesOnlyWhatLiesBelowIt) {
    LayerOrder order;
    std::vector<std::string> problems;
    std::istringstream readme(
        "```layers\n"
        "gameplay\n"
        "tools/piping tools/fill  # tools\n"
        "render\n"
        "economy audio\n"
        "framework\n"
        "```\n");
    order = ParseOrder(readme, problems).value();
    ASSERT_TRUE(problems.empty());
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"game/render/Cake.cpp", "game/framework/Singleton.h", true},
        {"game/render/Cake.cpp", "game/gameplay/Key.h", false},
        {"game/render/Cake.cpp", "game/tools/piping/PastryBag.h", false},
        {"game/tools/piping/StrokeAuto.cpp", "game/tools/piping/Brush.h", true},
        {"game/tools/piping/StrokeAuto.cpp", "game/tools/fill/FillStep.h", false},
        {"game/economy/Profile.cpp", "game/audio/SoundManager.h", false},
        {"game/gameplay/Gameplay.cpp", "game/economy/Profile.h", true},
        {"game/framework/SceneManager.cpp", "game/services/Config.h", false},
        {"game/render/Cake.cpp", "engine/core/Ref.h", true},
        {"game/render/Cake.cpp", "sdk/Services.h", true},
        {"game/render/Cake.cpp", "app/Application.h", false},
        {"engine/ui/Text.cpp", "game/framework/Singleton.h", false},
        {"engine/ui/Text.cpp", "sdk/Services.h", false},
        {"sdk/LocalAds.cpp", "engine/ui/Canvas.h", true},
        {"sdk/LocalAds.cpp", "game/services/Ads.h", false},
        {"native/geometry/GeometryApi.cpp", "engine/core/Log.h", false},
        {"app/Application.cpp", "game/gameplay/GameplayComponents.h", true},
        {"game/render/Cake.cpp", "nlohmann/json.hpp", true},
        {"game/newfolder/Thing.cpp", "game/render/Cake.h", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckInclude(order, c.file, c.included).empty(), c.allowed)
            << c.file << " including " << c.included;
    }
}

TEST(LayerOrderRules, TheDrawingNamesEachFolderOnce) {
    std::vector<std::string> problems;
    std::istringstream twice("```layers\nrender\nframework render\n```\n");
    ParseOrder(twice, problems);
    EXPECT_EQ(problems, std::vector<std::string>{"game/README.md draws render twice"});
    // ParseOrder only appends, so the list has to be emptied before the second drawing.
    problems.clear();
    std::istringstream none("# no drawing\n");
    EXPECT_FALSE(ParseOrder(none, problems).has_value());
    EXPECT_EQ(problems.size(), 1u);
}

// The include check notices an undrawn folder only when an include crosses its border; this one
// also finds a folder that keeps to itself.
TEST(LayerOrder, EveryGameFolderIsDrawn) {
    const LayerOrder order = ReadOrder();
    for (const fs::path& file : FilesBelow("game", {".h", ".cpp"})) {
        const std::string folder = FolderOf(Relative(file));
        EXPECT_TRUE(order.contains(LayerName(folder)))
            << Relative(file) << ": " << folder << " is not drawn in game/README.md";
    }
}

TEST(LayerOrder, NoIncludeRunsAgainstTheOrder) {
    const LayerOrder order = ReadOrder();
    // Anchored at the line start, so an include behind // does not count. Quotes and angle
    // brackets are both taken, and group 1 is the path between them.
    const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    for (const std::string top : {"game", "engine", "sdk", "native", "app"}) {
        for (const fs::path& file : FilesBelow(top, {".h", ".cpp"})) {
            std::ifstream in(file);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                const std::string why = CheckInclude(order, Relative(file), match[1].str());
                EXPECT_TRUE(why.empty()) << Relative(file) << ":" << number << ": includes "
                                         << match[1].str() << ": " << why;
            }
        }
    }
}

/// Target names of the game's folders: "tools/piping" -> "game_tools_piping".
std::map<std::string, std::string> FoldersByTarget(const LayerOrder& order) {
    std::map<std::string, std::string> folders;
    for (const auto& [folder, rank] : order) {
        std::string target = "game_" + folder;
        std::replace(target.begin(), target.end(), '/', '_');
        // The lookup goes from target to folder because the way back is not unique: an underscore
        // may stand for a slash or for itself.
        folders.emplace(target, folder);
    }
    return folders;
}

TEST(LayerOrder, NoLibraryLinksAFolderAboveIt) {
    const LayerOrder order = ReadOrder();
    const std::map<std::string, std::string> folders = FoldersByTarget(order);
    const std::regex target(R"(\bgame_[a-z_]+\b)");
    std::vector<fs::path> lists;
    for (const std::string top : {"game", "engine", "sdk", "native", "app"}) {
        for (const fs::path& file : FilesBelow(top, {".txt"})) {
            if (file.filename() == "CMakeLists.txt")
                lists.push_back(file);
        }
    }
    for (const fs::path& list : lists) {
        // FolderOf takes the last part of a path for a file name, hence the name put back after
        // the parent folder.
        const std::string own = FolderOf(Relative(list.parent_path()) + "/CMakeLists.txt");
        std::ifstream in(list);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string code = line.substr(0, line.find('#'));
            const std::string where = Relative(list) + ":" + std::to_string(number);
            EXPECT_EQ(code.find("LINK_INTERFACE_MULTIPLICITY"), std::string::npos)
                << where << ": a library cycle is linked";
            for (std::sregex_iterator it(code.begin(), code.end(), target), end; it != end; ++it) {
                const auto linked = folders.find(it->str());
                if (linked == folders.end())
                    continue;  // the game's test or helper targets
                const std::string why =
                    CheckInclude(order, own + "/CMakeLists.txt", "game/" + linked->second + "/");
                EXPECT_TRUE(why.empty()) << where << ": links " << it->str() << ": " << why;
            }
        }
    }
}

}  // namespace
