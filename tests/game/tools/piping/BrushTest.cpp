// Brush widths and tip counts, the settings curves and the shared corner rule.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/render/CornerFan.h"
#include "game/tools/piping/Brush.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/BrushTip.h"
#include "tests/game/tools/piping/PipingTestSupport.h"

namespace Tavi {
namespace {

using Engine::AnimationCurve;

// The default width of 0.1 stands in both for a size curve that was never set and for one without
// keys, at every point of the stroke tested.
TEST(Brush, WithoutAnAuthoredCurvePipesAtTheDefaultWidth) {
    Engine::World world;
    Brush* brush = Testing::MakeBrush({Testing::Arc(8)});
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(brush->GetWidth(t), 0.1f);
    brush->size = AnimationCurve();
    EXPECT_FLOAT_EQ(brush->GetWidth(0.5f), 0.1f) << "a curve without keys";
}

// The position 0..1 along the stroke is stretched over the curve's first to last key. With keys at
// 2 and 4, position 0.5 reads time 3, halfway between 0.1 and 0.5, which is 0.3.
TEST(Brush, WidthIsReadOverTheCurvesOwnTimeRange) {
    Engine::World world;
    Brush* brush = Testing::MakeBrush({Testing::Arc(8)});
    brush->size = AnimationCurve::Linear(2, 0.1f, 4, 0.5f);
    EXPECT_NEAR(brush->GetWidth(0), 0.1f, 1e-6);
    EXPECT_NEAR(brush->GetWidth(0.5f), 0.3f, 1e-6);
    EXPECT_NEAR(brush->GetWidth(1), 0.5f, 1e-6);
}

// Points add up over the segments, so 3 + 5 gives 8, while the size is half of the single highest
// point. A tip without points reports -50 rather than 0, so emptiness shows in the vertex count
// and not in a size of zero.
TEST(Brush, InitCountsEveryTipPointAndHalvesTheHighest) {
    Engine::World world;
    struct Case {
        std::vector<TipShapeSegment> segments;
        int vertexCount;
        float tipSize;
    };
    const Case cases[] = {
        {{Testing::Arc(9)}, 9, 0.25f},
        {{Testing::Arc(3), Testing::Arc(5, 0.5f)}, 8, 0.5f},
        {{}, 0, -50},
        {{TipShapeSegment{}}, 0, -50},
    };
    for (const Case& c : cases) {
        Brush* brush = Testing::MakeBrush(c.segments);
        EXPECT_EQ(brush->TipVertexCount(), c.vertexCount);
        EXPECT_NEAR(brush->TipSize(), c.tipSize, 1e-5);
    }
}

// Init must cope with a brush that has no tip and give the same result as for a tip without
// points.
TEST(Brush, WithoutATipThereIsNothingToCount) {
    Engine::World world;
    Brush* brush = Engine::SceneObject::Create("Brush")->AddComponent<Brush>();
    brush->Init();
    EXPECT_EQ(brush->TipVertexCount(), 0);
    EXPECT_FLOAT_EQ(brush->TipSize(), -50);
}

// The input is clamped to 0..1 and not to the curve's keys. Time 7 reads the first curve at 1
// although it goes on to 2, and time -3 reads the second at 0, where it is 4, not at its first key
// of 5.
TEST(BrushConfig, CurvesAreReadWithTheirInputClamped) {
    BrushConfig config;
    config.Cuver = AnimationCurve::Linear(0, 0, 2, 2);
    config.ScaleCuver = AnimationCurve::Linear(-1, 5, 1, 3);
    EXPECT_FLOAT_EQ(config.HeightCuverTime(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(config.HeightCuverTime(7), 1);
    EXPECT_FLOAT_EQ(config.ScaleCuverTime(-3), 4);
    EXPECT_FLOAT_EQ(config.ScaleCuverTime(1), 3);
}

TEST(BrushConfig, DefaultsApplyWithoutAnAsset) {
    // Drops any instance set earlier, so that Instance() has to fall back to the defaults.
    BrushConfig::SetInstance(nullptr);
    const BrushConfig& config = BrushConfig::Instance();
    EXPECT_FLOAT_EQ(config.BrushHeight, 0.5f);
    EXPECT_FLOAT_EQ(config.FallRange, 0.5f);
    EXPECT_FLOAT_EQ(config.FallTime, 0.3f);
    EXPECT_FLOAT_EQ(config.StartWidthPercent, 0.5f);
    EXPECT_FLOAT_EQ(config.ScaleTime, 0.3f);
    EXPECT_FLOAT_EQ(config.ScaleRange, 1);
    EXPECT_EQ(config.VertexSize, 100);
    EXPECT_FLOAT_EQ(config.FillHeight, 0.3f);
    EXPECT_FLOAT_EQ(config.FillRadius, 0.26f);
    EXPECT_FLOAT_EQ(config.darkBrushColor, 0.1f);
    // Settled cream is neither lifted nor thinned.
    EXPECT_FLOAT_EQ(config.HeightCuverTime(0), 0);
    EXPECT_FLOAT_EQ(config.ScaleCuverTime(1), 1);
    // The fallback is made once and kept. A new object on each call would leave references such as
    // config behind.
    EXPECT_EQ(&BrushConfig::Instance(), &config);
}

// RingCount takes the cosine of the turn, which for unit directions is their dot product, so
// callers need no angle. Somewhere between 44 and 46 degrees the count jumps from none to two.
TEST(CornerFan, RingsGrowWithTheTurn) {
    struct Case {
        float degrees;
        int rings;
    };
    for (const Case c : {Case{0, 0}, Case{44, 0}, Case{46, 2}, Case{90, 4}, Case{179, 8}}) {
        const float a = c.degrees * Engine::Mathf::Deg2Rad;
        EXPECT_EQ(CornerFan::RingCount(std::cos(a)), c.rings) << c.degrees << " degrees";
    }
}

// The index runs from 0 to count - 1 and the last one lands on the new direction: index 3 of 4 is
// the end, index 1 of 3 the middle. The middle is (0.707, 0.707), so blended directions keep unit
// length.
TEST(CornerFan, DirectionsBlendFromTheOldToTheNewDirection) {
    const Engine::Vector2 from{1, 0};
    const Engine::Vector2 to{0, 1};
    EXPECT_EQ(CornerFan::Direction(from, to, 0, 4), from);
    EXPECT_NEAR(glm::distance(CornerFan::Direction(from, to, 3, 4), to), 0, 1e-6);
    const Engine::Vector2 middle = CornerFan::Direction(from, to, 1, 3);
    EXPECT_NEAR(middle.x, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(middle.y, std::sqrt(0.5f), 1e-6);
}

}  // namespace
}  // namespace Tavi
