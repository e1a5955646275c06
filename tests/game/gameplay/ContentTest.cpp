// Every level of the level lists loads and keeps the levels' contract; the shipped levels are
// piping levels, and the key levels offer the key rule a piping step to place the key on.

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/decoration/DecorationStep.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/gameplay/Key.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelContract.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManual.h"
#include "game/tools/piping/StrokeAuto.h"
#include "game/tools/sprinkles/SprinkleAuto.h"
#include "game/tools/sprinkles/SprinkleManual.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "tests/game/gameplay/GameContent.h"
#include "tests/support/TempFolder.h"

using namespace Tavi;

namespace {

// Each test gets its own temporary folder and its own world. Members are destroyed in reverse
// order, so the world and the levels in it go before the folder does.
class ContentTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The level files name component types, so
    // these have to be registered before a template can be built into objects.
    static void SetUpTestSuite() { Tavi::RegisterGameContent(); }
    void SetUp() override {
        // Points the saved data into this test's folder, so a profile level set by one test is not
        // written among the player's real files.
        Engine::DataFolder::SetPath(temp / "data");
        ::Testing::UseGameScreen(world);
        // The level list belongs to AssetManager's static state and outlives a single test, hence
        // the reset for each one.
        AssetManager::ResetLevelList();
    }
    // TearDown runs before the fixture's members are destroyed, so the path is reset while the
    // temporary folder still exists.
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    // Joins the shipped list and the new list, in that order. Nothing is filtered: a name in both
    // lists would be visited twice.
    std::vector<std::string> Lists() {
        std::vector<std::string> names = AssetManager::LoadCsv(AssetManager::LEVEL_LIST);
        // The temporary vector lives until the loop ends, so its strings can be moved out instead
        // of copied.
        for (std::string& name : AssetManager::LoadCsv(AssetManager::NEW_LEVEL_LIST))
            names.push_back(std::move(name));
        return names;
    }
    // Loads the level's template and builds an instance of it, at the root of the world unless a
    // parent is given. The tests check the result for null and destroy the level's scene object
    // themselves once they are done with it.
    Level* Build(const std::string& name, Engine::Transform* parent = nullptr) {
        return Engine::Instantiate<Level>(
            Engine::Resources::Load<Engine::Template>(AssetManager::LEVEL_FOLDER + name), parent);
    }

    ::Testing::TempFolder temp;
    Engine::World world;
};

TEST_F(ContentTest, EveryListedLevelLoadsAndKeepsTheContract) {
    const std::vector<std::string> list = AssetManager::LoadCsv(AssetManager::LEVEL_LIST);
    EXPECT_GE(list.size(), 10u);
    // A set drops repeats, so the sizes agree only if no name occurs twice: ten entries with one
    // repeated would give 9 against 10.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size())
        << "every level once";
    // One inactive object serves as the parent handed to every contract check. It is switched off
    // before the first level is looked at.
    Engine::SceneObject* scratch = Engine::SceneObject::Create("Scratch");
    scratch->SetActive(false);
    for (const std::string& name : Lists()) {
        // Created anew for each level, so the warning count below covers this level's load and
        // contract check and not those of the levels before it.
        Engine::LogCapture log;
        const auto source =
            Engine::Resources::Load<Engine::Template>(AssetManager::LEVEL_FOLDER + name);
        ASSERT_NE(source, nullptr) << name;
        // ADD_FAILURE does not stop the test, so one run lists every problem of every level. A
        // template that fails to load does end the test, as there is nothing to check.
        for (const std::string& problem : LevelContract::Check(source, scratch->GetTransform()))
            ADD_FAILURE() << name << ": " << problem;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << name << " loads cleanly";
    }
}

// Builds each shipped level in preview mode and walks its surfaces and their steps. The counters
// gather over the whole list and are judged after the loop, while the checks on a single step are
// made on the spot.
TEST_F(ContentTest, TheShippedLevelsArePipingFillAndSprinkleLevelsThatBuildAndPreview) {
    int fills = 0;
    int pours = 0;
    int roundPours = 0;
    for (const std::string& name : AssetManager::LoadCsv(AssetManager::LEVEL_LIST)) {
        Level* level = Build(name);
        ASSERT_NE(level, nullptr) << name;
        level->Init(true);
        int steps = 0;
        for (const auto& surface : level->Surfaces()) {
            for (const auto& step : surface->Steps()) {
                ++steps;
                // The cast gives null for any other kind of step, so the pointer both tells the
                // kind and gives access to the fill's own fields below.
                const auto* fill = dynamic_cast<FillManual*>(step.Get());
                EXPECT_TRUE(fill || dynamic_cast<StrokeAuto*>(step.Get()) ||
                            dynamic_cast<SprinkleAuto*>(step.Get()) ||
                            dynamic_cast<SprinkleManual*>(step.Get()))
                    << name << ": " << step->GetSceneObject().Name();
                if (fill) {
                    ++fills;
                    // The shape is there and the preview raised its relief.
                    EXPECT_NE(fill->drawTexture, nullptr) << name;
                    const FillColorSurface* relief = fill->fillSurface.Get();
                    ASSERT_NE(relief, nullptr) << name;
                    // Counts the heights above zero rather than asking for one, so a shape that
                    // raises just a few points of the relief fails too.
                    EXPECT_GT(
                        std::count_if(relief->TargetHeights().begin(),
                                      relief->TargetHeights().end(), [](float h) { return h > 0; }),
                        1000)
                        << name;
                }
                if (dynamic_cast<SprinkleManual*>(step.Get())) {
                    ++pours;
                    // A surface with a positive radius counts as round, so this pour is counted in
                    // both totals.
                    roundPours += surface->Radius() > 0 ? 1 : 0;
                    // The design is strewn onto the cake for the target photograph.
                    ASSERT_NE(step->Display(), nullptr) << name;
                    EXPECT_FALSE(
                        step->Display()->GetComponentsInChildren<SprinkleObject>(true).empty())
                        << name;
                }
                EXPECT_NE(step->Display(), nullptr) << name << " shows its design";
            }
        }
        EXPECT_GT(steps, 0) << name;
        // Each level is removed before the next is built, so the levels do not pile up in the
        // world.
        Engine::DestroyImmediate(&level->GetSceneObject());
    }
    // These are lower bounds, so the list may gain levels freely. It fails when fill or pouring
    // steps drop below the number wanted, or when no pour is left on a round surface.
    EXPECT_GE(fills, 6);
    EXPECT_GE(pours, 4);
    EXPECT_GE(roundPours, 1);
}

// Neighbours in either list are told apart at a glance: another background, and another cake
// size, colour or finish. Over a list the cakes come in every size and finish, and fill and
// sprinkle levels are not all on one size.
TEST_F(ContentTest, NeighbouringLevelsLookDifferentAndTheCakesComeInEverySize) {
    // What is compared of a level, copied out so that the level can be destroyed before its
    // neighbour is built. The two texture pointers serve as identities: they are compared and put
    // in sets, not followed.
    struct Look {
        std::string name;
        float size = 0;
        Engine::Color cake, background;
        // Null is a value of its own here: a cake without a texture counts as one more finish,
        // next to those with one.
        const Engine::Texture* finish = nullptr;
        const Engine::Texture* rim = nullptr;
        bool fills = false, sprinkles = false;
    };
    // Each list is judged by itself: the last level of the first list is not compared with the
    // first level of the second.
    for (const char* list : {AssetManager::LEVEL_LIST, AssetManager::NEW_LEVEL_LIST}) {
        SCOPED_TRACE(list);
        std::vector<Look> looks;
        for (const std::string& name : AssetManager::LoadCsv(list)) {
            Level* level = Build(name);
            ASSERT_NE(level, nullptr) << name;
            const Cake* cake = level->GetSceneObject().GetComponentInChildren<Cake>(true);
            ASSERT_NE(cake, nullptr) << name;
            // The initialiser stops before the two flags, which keep their default of false until
            // they are set below.
            Look look{name,
                      cake->Size(),
                      cake->cakeColor,
                      level->BackgroundColor(),
                      cake->cakeTexture.get(),
                      cake->toppingTexture.get()};
            look.fills = !level->GetSceneObject().GetComponentsInChildren<FillManual>(true).empty();
            look.sprinkles =
                !level->GetSceneObject().GetComponentsInChildren<SprinkleAuto>(true).empty() ||
                !level->GetSceneObject().GetComponentsInChildren<SprinkleManual>(true).empty();
            looks.push_back(look);
            Engine::DestroyImmediate(&level->GetSceneObject());
        }
        std::set<float> sizes, fillSizes, sprinkleSizes;
        std::set<const Engine::Texture*> finishes, rims;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const Look& look = looks[i];
            sizes.insert(look.size);
            finishes.insert(look.finish);
            rims.insert(look.rim);
            if (look.fills)
                fillSizes.insert(look.size);
            if (look.sprinkles)
                sprinkleSizes.insert(look.size);
            // The first level has no neighbour before it, but it has already been added to the
            // sets above, so it counts towards the variety of the list.
            if (i == 0)
                continue;
            const Look& before = looks[i - 1];
            EXPECT_NE(look.background, before.background) << before.name << " then " << look.name;
            // One difference is enough: the same size, colour and finish with another rim passes.
            // The background is checked apart and has to change every time.
            EXPECT_TRUE(look.size != before.size || look.cake != before.cake ||
                        look.finish != before.finish || look.rim != before.rim)
                << before.name << " then " << look.name << " on the same cake";
        }
        // Exactly three sizes are expected. Fill sizes are a subset of these, so asking for at
        // least three below means that fill levels come in every size, while sprinkle levels may
        // miss one.
        EXPECT_EQ(sizes.size(), 3u);
        EXPECT_GE(finishes.size(), 3u);
        EXPECT_GE(rims.size(), 3u);
        EXPECT_GE(fillSizes.size(), 3u);
        EXPECT_GE(sprinkleSizes.size(), 2u);
    }
}

TEST_F(ContentTest, TheKeyRulePlacesAKeyOnLevelsFourSixAndNine) {
    const std::vector<std::string> list = AssetManager::LoadCsv(AssetManager::LEVEL_LIST);
    ASSERT_GE(list.size(), 9u);
    for (int number : {4, 6, 9}) {
        Profile::Instance()->SetLevel(number);
        // Level numbers start at 1 and the list at 0, so level 9 is entry 8. That is why the list
        // must hold at least nine names.
        Level* level = Build(list[static_cast<std::size_t>(number - 1)]);
        ASSERT_NE(level, nullptr);
        level->Init(true);
        // The rule's answer and its effect are checked apart: the level says that a key appears,
        // and a Key component is really found beneath it.
        EXPECT_TRUE(level->KeyAppear()) << "level " << number;
        EXPECT_NE(level->GetComponentInChildren<Key>(), nullptr) << "level " << number;
        Engine::DestroyImmediate(&level->GetSceneObject());
    }
}

}  // namespace
