// A level template that cannot be played is reported once by name, and the game plays the
// next level of the list instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelContract.h"
#include "game/render/CakeComponents.h"
#include "game/tools/piping/PipingComponents.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/game/gameplay/LevelTemplates.h"

using namespace Tavi;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {

// Each test runs the game on its own assets folder under the rig's temporary folder. Write and
// List fill that folder for tests that start the game, while Problems hands a template straight to
// the contract without any file.
class LevelContractTest : public ::Testing::GameplayRig {
protected:
    // The templates name their components by type strings such as "Tavi.Level", so the types are
    // registered before a test parses or builds one. Once per suite is enough.
    static void SetUpTestSuite() {
        RegisterCakeComponents();
        RegisterPipingComponents();
        RegisterGameplayComponents();
    }
    // The rig is set up first. The Levels folder has to exist before Write is called, because an
    // output stream creates a file but not its folder.
    void SetUp() override {
        GameplayRig::SetUp();
        std::filesystem::create_directories(assets / "Levels");
        UseAssets(assets);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(assets / "Levels" / (name + ".json")) << text;
    }
    // The first line is the column header. The names follow one per line without the .json ending,
    // and their order decides which level is tried next.
    void List(const std::vector<std::string>& names) {
        std::ofstream csv(assets / "LevelList.csv");
        csv << "Level\n";
        for (const std::string& name : names)
            csv << name << "\n";
    }
    // The scratch object is switched off before the check, so what the contract builds beneath it
    // stays asleep and does not start to play. The returned list is empty for a playable template.
    std::vector<std::string> Problems(const std::string& text) {
        auto source = Engine::Template::Parse(text, "test.json");
        Engine::SceneObject* scratch = Engine::SceneObject::Create("Scratch");
        scratch->SetActive(false);
        return LevelContract::Check(source, scratch->GetTransform());
    }

    std::filesystem::path assets = temp / "assets";
};

// Each case breaks one rule and names a piece of the expected message. The two templates at the
// end must give no problem at all, which keeps the contract from simply refusing everything.
TEST_F(LevelContractTest, BrokenTemplatesNameTheirProblem) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    using ::Testing::LevelText;
    using ::Testing::StrokeText;
    // StrokeText offers three colours unless told otherwise, with indices 0 to 2. A section asking
    // for colour 3 is therefore just out of range and reads "names colour 3 of 3".
    const Case cases[] = {
        {"no level", R"({"name": "Bare"})", "no Level"},
        {"no cake", R"({"name": "Plain", "components": [{"type": "Tavi.Level"}]})", "no cake"},
        {"one point", LevelText("A", StrokeText("Dot", 1, R"([{"colors": [0]}])")),
         "fewer than two points"},
        {"no path", LevelText("B", StrokeText("Empty", 0, R"([{"colors": [0]}])")),
         "fewer than two points"},
        {"missing colour",
         LevelText("C", StrokeText("Line", 3, R"([{"colors": [0]}, {"colors": [3]}])")),
         "names colour 3 of 3"},
        {"no sections", LevelText("D", StrokeText("Line", 3, "[]")), "no option is correct"},
        {"empty section", LevelText("E", StrokeText("Line", 3, R"([{"colors": []}])")),
         "names no colour"},
    };
    // One fault may lead to several messages, so the wanted text may stand in any of them. The
    // assertion on an empty list also guards the call to front() below.
    for (const Case& c : cases) {
        const std::vector<std::string> problems = Problems(c.text);
        ASSERT_FALSE(problems.empty()) << c.what;
        bool named = false;
        for (const std::string& p : problems)
            named = named || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": " << problems.front();
    }
    // Three points and the colours 0, 1 and 2 of three options are all in range. A section may
    // name several correct colours and carry a weight.
    EXPECT_TRUE(Problems(::Testing::LevelText(
                             "Good", ::Testing::StrokeText(
                                         "Line", 3,
                                         R"([{"colors": [0]}, {"weight": 2, "colors": [1, 2]}])")))
                    .empty());
    EXPECT_TRUE(Problems(::Testing::LevelText("NoSteps")).empty())
        << "a surface without steps is simply finished";
}

// Neither bad entry may stop the game: Missing has no file and Broken has a stroke of one point,
// so Good, the third entry, is the level played.
TEST_F(LevelContractTest, ABrokenOrMissingLevelIsReportedOnceAndTheNextOneIsPlayed) {
    Write("Broken",
          ::Testing::LevelText("Broken", ::Testing::StrokeText("Dot", 1, R"([{"colors": [0]}])")));
    Write("Good", ::Testing::LevelText("Good"));
    List({"Missing", "Broken", "Good"});
    // The capture starts before the frames that build the level, since the errors are logged
    // during those frames.
    LogCapture log;
    FramesToBuildTheLevel();
    ASSERT_NE(gameplay->Level(), nullptr);
    EXPECT_EQ(gameplay->Level()->GetSceneObject().Name(), "Good");
    // The quotes are part of the searched text, so a longer name that merely contains this one
    // would not count. Together with the total of two below, this shows that nothing else was
    // logged as an error.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "'Levels/Missing'"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "'Levels/Broken'"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    // A second Init chooses a level again from the same list. The total stays at two, so the bad
    // templates are not reported anew.
    gameplay->Init();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "each template is reported once";
}

// The pick's checked copy is woken as the hidden preview: a broken candidate's copy, the
// scratch it slept in, or a third copy must not stay behind.
TEST_F(LevelContractTest, TheLevelStartLeavesOnlyThePreviewAndThePlayableCopy) {
    Write("Broken", ::Testing::LevelText("Broken", ::Testing::StrokeText("Line", 4, "[]")));
    Write("Good", ::Testing::LevelText("Good"));
    List({"Broken", "Good"});
    FramesToBuildTheLevel();
    ASSERT_NE(gameplay->Level(), nullptr);
    // The argument includes switched-off objects, since the preview copy is hidden and would
    // otherwise be missed.
    const std::vector<Level*> copies = gameplay->GetComponentsInChildren<Level>(true);
    ASSERT_EQ(copies.size(), 2u);
    for (Level* copy : copies) {
        EXPECT_EQ(copy->GetTransform().Parent(), &gameplay->GetTransform());
        EXPECT_TRUE(copy->Cake() != nullptr);
    }
    EXPECT_NE(copies[0], copies[1]);
    // No child by this name may be left under the gameplay object once the level stands.
    EXPECT_EQ(gameplay->GetTransform().Find("Level check"), nullptr);
}

// Level 2 is the second entry, Broken, which is also the last. The search has to go on at the top
// of the list to reach Good.
TEST_F(LevelContractTest, TheListWrapsAroundToFindAPlayableLevel) {
    Write("Good", ::Testing::LevelText("Good"));
    Write("Broken", ::Testing::LevelText("Broken", ::Testing::StrokeText("Line", 4, "[]")));
    List({"Good", "Broken"});
    Profile::Instance()->SetLevel(2);
    LogCapture log;
    FramesToBuildTheLevel();
    ASSERT_NE(gameplay->Level(), nullptr);
    EXPECT_EQ(gameplay->Level()->GetSceneObject().Name(), "Good");
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "'Levels/Broken' cannot be played"), 1u);
}

// The only entry has no file, so the search ends after one round instead of going on for ever. The
// state stays "init", and one further error speaks for the list as a whole.
TEST_F(LevelContractTest, WithNothingPlayableTheGameWaitsWithoutALevel) {
    List({"Missing"});
    LogCapture log;
    FramesToBuildTheLevel();
    EXPECT_EQ(gameplay->Level(), nullptr);
    EXPECT_STREQ(gameplay->StateName(), "init");
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no level of the level list"), 1u);
}

}  // namespace
