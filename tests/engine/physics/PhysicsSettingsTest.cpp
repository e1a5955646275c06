/*
 * Checks how physics settings are read and how they reach a world. The parse cases feed JSON text
 * to PhysicsSettings::Parse and compare gravity, the layer matrix and the number of warnings. The
 * remaining tests load from a path, look at what a new world starts with, and replace a running
 * world's settings through Physics::ApplySettings.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

using namespace Engine;

namespace {

struct ParseCase {
    std::string name;
    std::string json;
    Vector3 gravity;
    // An exact count: each rejected part of the input costs one warning, and valid input costs
    // none.
    std::size_t warnings;
    bool ignores16With16;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsSettingsParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(PhysicsSettingsParseTest, ReadsWhatItCanAndWarnsAboutTheRest) {
    const ParseCase& c = GetParam();
    // Must exist before Parse runs, or the warnings would not be counted.
    LogCapture capture;
    const PhysicsSettings settings = PhysicsSettings::Parse(c.json);
    EXPECT_EQ(settings.gravity, c.gravity);
    EXPECT_EQ(capture.Count(LogLevel::Warning), c.warnings);
    EXPECT_EQ(settings.layerCollisions.Collides(16, 16), !c.ignores16With16);
    // No case lists this pair, so it has to keep colliding whatever else was rejected.
    EXPECT_TRUE(settings.layerCollisions.Collides(8, 16));
}

const Vector3 EARTH{0, -9.81f, 0};

// A value of the wrong shape falls back to its default. In the last case the bad pairs are skipped
// one by one: five of the six entries warn, while [16,16] in their midst still takes effect.
INSTANTIATE_TEST_SUITE_P(
    Content, PhysicsSettingsParseTest,
    testing::Values(ParseCase{"Complete",
                              R"({"gravity":[0,-30,0],"ignoredLayerPairs":[[16,16]]})",
                              {0, -30, 0},
                              0,
                              true},
                    ParseCase{"Empty", "{}", EARTH, 0, false},
                    ParseCase{"NotJson", "gravity = 3", EARTH, 1, false},
                    ParseCase{"NotAnObject", "[1, 2]", EARTH, 1, false},
                    ParseCase{"ShortGravity", R"({"gravity":[0,-1]})", EARTH, 1, false},
                    ParseCase{"TextGravity", R"({"gravity":["0","-1","0"]})", EARTH, 1, false},
                    ParseCase{"PairsNotAList", R"({"ignoredLayerPairs":16})", EARTH, 1, false},
                    ParseCase{"BadPairsSkipped",
                              R"({"ignoredLayerPairs":[[16],[1.5,2],"x",[16,16],[40,1],[1e12,3]]})",
                              EARTH, 5, true}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsSettingsTest, MissingFileGivesTheDefaults) {
    LogCapture capture;
    const PhysicsSettings settings = PhysicsSettings::LoadFile("/nonexistent/Physics.json");
    EXPECT_EQ(settings.gravity, EARTH);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(PhysicsSettingsTest, ProjectSettingsKeepLooseSprinklesApartAndApplyToTheWorld) {
    LogCapture capture;
    const PhysicsSettings settings = PhysicsSettings::LoadFile(std::string(FROSTING_ASSETS_DIR) +
                                                               "/ProjectSettings/Physics.json");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(settings.layerCollisions.Collides(16, 16));
    for (int other : {8, 10, 15})
        EXPECT_TRUE(settings.layerCollisions.Collides(16, other)) << other;

    // The loaded settings are never applied here, so the matches below come from what the world
    // sets up by itself.
    World world;  // a new world starts with them
    EXPECT_EQ(Physics::Gravity(), settings.gravity);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(16, 16));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(16, 15));
}

TEST(PhysicsSettingsTest, AppliedSettingsReplaceGravityAndMatrix) {
    World world;
    PhysicsSettings settings;
    settings.gravity = {0, -30, 0};
    settings.layerCollisions.SetCollides(8, 9, false);
    Physics::ApplySettings(settings);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -30, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // The new world began with 16 ignoring 16. Applying settings that do not list the pair clears
    // it, which shows that the matrix is replaced and not merged.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(16, 16));
}

}  // namespace
