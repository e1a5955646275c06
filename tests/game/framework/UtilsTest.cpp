/*
 * Checks the small helpers: layer numbers and masks, recursive layer setting, random picks, the
 * installed-app query, colour unpacking and vibration. Most cases compare plain results. The app
 * list, the platform level and the data folder are set through static calls that outlast a test,
 * so the cases that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "game/framework/Layers.h"
#include "game/framework/TaviUtils.h"

using namespace Engine;
using Tavi::Layers;
using Tavi::TaviUtils;

namespace {

// A mask is 1 shifted left by the layer number: 2048 is bit 11, 4 is bit 2 and 16 is bit 4. The
// combined 33792 is 1024 + 32768, bits 10 and 15, and 10 is the Background number checked above.
TEST(Layers, NumbersAndMasksMatchTheScenes) {
    EXPECT_EQ(Layers::Background, 10);
    EXPECT_EQ(Layers::SpinklesPreview, 14);
    EXPECT_EQ(Layers::PastryMask, 2048);
    EXPECT_EQ(Layers::Ignore_RaycastMask, 4);
    EXPECT_EQ(Layers::WaterMask, 16);
    EXPECT_EQ(Layers::BackgroundMask | Layers::CakeSurfaceMask, 33792);
}

TEST(TaviUtils, SetLayerRecursivelyReachesInactiveDescendants) {
    World world;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", &root->GetTransform());
    SceneObject* grandchild = SceneObject::Create("grandchild", &child->GetTransform());
    // The inactive child sits between root and grandchild, so a walk that skipped inactive objects
    // would never reach the grandchild.
    child->SetActive(false);
    TaviUtils::SetLayerRecursively(*root, Layers::SpinklesPreview);
    EXPECT_EQ(root->Layer(), 14);
    EXPECT_EQ(grandchild->Layer(), 14);
}

TEST(TaviUtils, RandomElementsClampTheCountAndShuffleUniformly) {
    Random::InitState(3);
    const std::vector<int> items{1, 2, 3, 4};
    // Asking for 10 of 4 items gives all four. Multisets ignore the order but would show an item
    // that was repeated or lost. A negative count gives an empty result.
    auto all = TaviUtils::GetRandomElements(items, 10);
    EXPECT_EQ(std::multiset<int>(all.begin(), all.end()),
              std::multiset<int>(items.begin(), items.end()));
    EXPECT_TRUE(TaviUtils::GetRandomElements(items, -2).empty());
    EXPECT_EQ(TaviUtils::GetRandomElements(items, 2).size(), 2u);

    // Tallies which item comes first in 4000 full shuffles; items 1 to 4 map to slots 0 to 3. A
    // fair shuffle gives about 1000 each with a standard deviation near 27, so 150 is a wide
    // margin, and the fixed seed above makes the run repeatable.
    std::array<int, 4> firstCounts{};
    for (int i = 0; i < 4000; ++i)
        ++firstCounts[TaviUtils::GetRandomElements(items, 4)[0] - 1];
    for (int count : firstCounts)
        EXPECT_NEAR(count, 1000, 150);
}

TEST(TaviUtils, RandomElementOfAnEmptySequenceIsNothing) {
    EXPECT_FALSE(TaviUtils::GetRandomElement(std::vector<int>{}).has_value());
    EXPECT_EQ(TaviUtils::GetRandomElement(std::vector<int>{9}), 9);
    const std::vector<int> empty;
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    EXPECT_TRUE(TaviUtils::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_TRUE(TaviUtils::IsNullOrEmpty(&empty));
}

}  // namespace

#include "engine/platform/DataFolder.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/Vibrator.h"
#include "game/framework/Preference.h"
#include "game/framework/Utils.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(Utils, IsAppInstalledAnswersFromTheDevicesPackageList) {
    Engine::InstalledApps::Set({"com.example.cake"});
    EXPECT_TRUE(Tavi::Utils::IsAppInstalled("com.example.cake"));
    EXPECT_FALSE(Tavi::Utils::IsAppInstalled("com.example.pie"));
    EXPECT_FALSE(Tavi::Utils::IsAppInstalled(""));
    // Emptying the list shows that the earlier yes was not remembered, and leaves no package
    // behind for later tests.
    Engine::InstalledApps::Set({});
    EXPECT_FALSE(Tavi::Utils::IsAppInstalled("com.example.cake"));
}

TEST(Utils, ColorFromUintSplitsTheChannels) {
    // Red is the high byte: F1 is 241, E1 is 225 and 8E is 142. The input carries no alpha, and
    // the result is opaque.
    const Color c = Tavi::Utils::ColorFromUint(15851918);  // F1E18E
    EXPECT_FLOAT_EQ(c.r, 241 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 225 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 142 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

struct VibrationCase {
    int apiLevel;
    bool switchOn;
    // Pairs of duration in milliseconds and amplitude.
    std::vector<std::pair<int, int>> expected;  // flash, light, medium, heavy in that order
};

TEST(Utils, VibrationLevelsFollowTheSwitchAndThePlatformLevel) {
    // At level 30 each of the four calls leaves its own request. At level 25 the four together
    // leave a single one with the default values, and with the switch off there is none.
    const VibrationCase cases[] = {
        {30, true, {{10, 40}, {20, 40}, {40, 100}, {80, 255}}},
        {25, true, {{Engine::Vibrator::DEFAULT_DURATION_MS, Engine::Vibrator::DEFAULT_AMPLITUDE}}},
        {30, false, {}},
    };
    Testing::TempFolder folder;
    Engine::DataFolder::SetPath(folder.Path());
    for (const VibrationCase& c : cases) {
        // A new world for each case, since the exact comparison below has no room for requests
        // left by an earlier one.
        World world;
        Tavi::Utils::SetPlatformApiLevel(c.apiLevel);
        Tavi::Preference::Instance()->SetVibrationOn(c.switchOn);
        Tavi::Utils* utils = Tavi::Utils::Instance();
        utils->VibrateFlash();
        utils->VibrateLight();
        utils->VibrateMedium();
        utils->VibrateHeavy();
        std::vector<std::pair<int, int>> seen;
        for (const auto& r : Engine::Vibrator::Current().Requests())
            seen.emplace_back(r.durationMs, r.amplitude);
        EXPECT_EQ(seen, c.expected) << "api " << c.apiLevel;
    }
    Tavi::Utils::SetPlatformApiLevel(Tavi::Utils::DEFAULT_API_LEVEL);
    Engine::DataFolder::ResetPath();
}

}  // namespace
