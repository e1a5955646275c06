#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "game/framework/Layers.h"
#include "game/framework/TaviUtils.h"

using namespace Engine;
using Tavi::Layers;
using Tavi::TaviUtils;

namespace {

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
    child->SetActive(false);
    TaviUtils::SetLayerRecursively(*root, Layers::SpinklesPreview);
    EXPECT_EQ(root->Layer(), 14);
    EXPECT_EQ(grandchild->Layer(), 14);
}

TEST(TaviUtils, RandomElementsClampTheCountAndShuffleUniformly) {
    Random::InitState(3);
    const std::vector<int> items{1, 2, 3, 4};
    auto all = TaviUtils::GetRandomElements(items, 10);
    EXPECT_EQ(std::multiset<int>(all.begin(), all.end()),
              std::multiset<int>(items.begin(), items.end()));
    EXPECT_TRUE(TaviUtils::GetRandomElements(items, -2).empty());
    EXPECT_EQ(TaviUtils::GetRandomElements(items, 2).size(), 2u);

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
    EXPECT_TRUE(TaviUtils::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_TRUE(TaviUtils::IsNullOrEmpty(&empty));
}

}  // namespace
