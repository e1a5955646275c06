/*
 * Flattens Bezier outlines and checks the result, both directly and through the Polyline
 * constructor that takes a path reference and a transform. The fixture supplies a world, one step
 * object whose transform the tests change, and a quarter-circle outline for the curved cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/geometry/BezierPath.h"
#include "game/geometry/Polyline.h"

namespace Tavi {
namespace {

class PathTest : public testing::Test {
protected:
    BezierPath& QuarterCircle() {
        // About 0.5523, the usual handle length that makes one cubic follow a quarter of the unit
        // circle closely.
        const double k = 4.0 / 3.0 * (std::numbers::sqrt2 - 1.0);
        auto* path = step_->AddComponent<BezierPath>();
        path->svgPoints = {{1, 0}, {1, k}, {k, 1}, {0, 1}};
        // One command per point: the move, the two controls of the cubic, then its end.
        path->svgCommands = {0, 3, 3, 4};
        return *path;
    }
    Engine::Transform& StepTransform() { return step_->GetTransform(); }

    // Declared before step_ so that the world exists when the step's initializer creates its
    // object.
    Engine::World world_;
    Engine::SceneObject* step_ = Engine::SceneObject::Create("step");
};

TEST_F(PathTest, StraightPathIsFlattenedAtAHundredthOfAUnit) {
    auto* path = step_->AddComponent<BezierPath>();
    path->svgPoints = {{0, 0}, {1, 0}};
    path->svgCommands = {0, 1};
    const Polyline polyline(Engine::Ref<Path>(path), StepTransform());
    // One unit at spacing 0.01 is 100 steps, plus the starting point.
    EXPECT_EQ(polyline.Points().size(), 101u);
    EXPECT_NEAR(polyline.Length(), 1.0f, 1e-4f);
}

TEST_F(PathTest, FollowsTheStepsTurnAndScaleButNotItsPosition) {
    BezierPath& path = QuarterCircle();
    // Taken before the transform changes, as the baseline for the comparison below.
    const auto plain = path.GeneratePolyline(StepTransform());
    StepTransform().SetLocalEulerAngles({0, 0, 90});
    StepTransform().SetLocalScale({2, 1, 1});
    StepTransform().SetLocalPosition({5, 6, 7});
    const auto placed = path.GeneratePolyline(StepTransform());
    ASSERT_EQ(placed.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Scaled (2x, y), then turned a quarter: (-y, 2x).
        EXPECT_NEAR(placed[i].x, -plain[i].y, 1e-4f);
        EXPECT_NEAR(placed[i].y, 2 * plain[i].x, 1e-4f);
    }
}

TEST_F(PathTest, MismatchedListsAreCutToTheShorterWithAWarning) {
    BezierPath& path = QuarterCircle();
    // Leaves four points against two commands.
    path.svgCommands.resize(2);
    Engine::LogCapture capture;
    const auto points = path.GeneratePolyline(StepTransform());
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "svgCommands"), 1u);
    // Only the move survives: the cubic has lost its second control and its end.
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(PathTest, MissingOrBasePathGivesAnEmptyPolyline) {
    auto* base = step_->AddComponent<Path>();
    EXPECT_TRUE(Polyline(Engine::Ref<Path>(base), StepTransform()).Points().empty());
    EXPECT_TRUE(Polyline(Engine::Ref<Path>(), StepTransform()).Points().empty());
    // The reference is made while the path is alive, so after the destroy it is stale rather than
    // null from the start.
    const Engine::Ref<Path> destroyed(&QuarterCircle());
    Engine::DestroyImmediate(destroyed.Unchecked());
    const Polyline polyline(destroyed, StepTransform());
    EXPECT_TRUE(polyline.Points().empty());
    EXPECT_EQ(polyline.Length(), 0);
}

TEST_F(PathTest, EmptyOutlineGivesAnEmptyPolyline) {
    auto* path = step_->AddComponent<BezierPath>();
    EXPECT_TRUE(path->GeneratePolyline(StepTransform()).empty());
}

}  // namespace
}  // namespace Tavi
