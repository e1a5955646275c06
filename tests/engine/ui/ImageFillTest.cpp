/*
 * Checks the polygons that a partly filled image is cut into, inside a square from 0 to 1 with y
 * upwards. Two helpers measure them: one adds up their area, the other tells whether a point is
 * covered. The table needs both, since the area alone cannot tell a fill from the left from one
 * from the right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ImageFill.h"

namespace Engine {
namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the area. The sign
// is kept, so a polygon whose corners run clockwise would count as negative and fail the
// comparison.
float Area(const std::vector<ImageFill::Polygon>& polygons) {
    float area = 0;
    for (const auto& p : polygons) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vector2& a = p[i];
            const Vector2& b = p[(i + 1) % p.size()];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return area * 0.5f;
}

// A point is inside if it lies to the left of each edge or on it, which holds only for convex
// polygons with corners running counter-clockwise. A polygon without corners would count as
// covering everything.
bool Covers(const std::vector<ImageFill::Polygon>& polygons, const Vector2& point) {
    for (const auto& p : polygons) {
        bool inside = true;
        for (std::size_t i = 0; i < p.size() && inside; ++i) {
            const Vector2 edge = p[(i + 1) % p.size()] - p[i];
            const Vector2 to = point - p[i];
            inside = edge.x * to.y - edge.y * to.x >= 0;
        }
        if (inside)
            return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    std::vector<Vector2> covered;
    std::vector<Vector2> uncovered;
};

TEST(ImageFill, FillsCoverTheExpectedShareAndSide) {
    // Radial amounts are multiples of an eighth, for which the share of the turn equals the share
    // of the square. The eighth from the bottom, for example, is the triangle (0.5, 0.5), (0.5,
    // 0), (0, 0) with area 0.5 * 0.5 / 2 = 0.125.
    const FillCase cases[] = {
        {"bar from the left",
         FillMethod::Horizontal,
         0,
         0.3f,
         true,
         0.3f,
         {{0.1f, 0.5f}},
         {{0.5f, 0.5f}}},
        {"bar from the right",
         FillMethod::Horizontal,
         1,
         0.3f,
         true,
         0.3f,
         {{0.9f, 0.5f}},
         {{0.5f, 0.5f}}},
        {"bar from the top",
         FillMethod::Vertical,
         1,
         0.6f,
         true,
         0.6f,
         {{0.5f, 0.9f}},
         {{0.5f, 0.2f}}},
        {"pie eighth, clockwise from the bottom",
         FillMethod::Radial360,
         0,
         0.125f,
         true,
         0.125f,
         {{0.3f, 0.05f}},
         {{0.7f, 0.05f}, {0.05f, 0.3f}}},
        {"pie quarter, counter-clockwise from the bottom",
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         0.25f,
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}, {0.75f, 0.75f}}},
        {"pie half from the top",
         FillMethod::Radial360,
         2,
         0.5f,
         true,
         0.5f,
         {{0.9f, 0.5f}},
         {{0.1f, 0.5f}}},
        {"pie three quarters from the left",
         FillMethod::Radial360,
         3,
         0.75f,
         true,
         0.75f,
         {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"half turn, half filled",
         FillMethod::Radial180,
         0,
         0.5f,
         true,
         0.5f,
         {{0.2f, 0.5f}},
         {{0.8f, 0.5f}}},
        {"quarter turn from a corner",
         FillMethod::Radial90,
         0,
         0.5f,
         false,
         0.5f,
         {{0.9f, 0.2f}},
         {{0.2f, 0.9f}}},
        {"empty", FillMethod::Radial360, 0, 0.0f, true, 0.0f, {}, {{0.5f, 0.5f}}},
        {"full", FillMethod::Radial360, 0, 1.0f, true, 1.0f, {{0.01f, 0.01f}, {0.99f, 0.99f}}, {}},
        {"beyond full is full", FillMethod::Horizontal, 0, 3.0f, true, 1.0f, {}, {}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = ImageFill::Shape(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(Area(shape), c.area, 1e-4f);
        for (const Vector2& p : c.covered)
            EXPECT_TRUE(Covers(shape, p)) << p.x << "," << p.y;
        for (const Vector2& p : c.uncovered)
            EXPECT_FALSE(Covers(shape, p)) << p.x << "," << p.y;
    }
}

TEST(ImageFill, ARadialFillGrowsSteadilyWithItsAmount) {
    float previous = 0;
    for (int step = 1; step <= 20; ++step) {
        const float area = Area(ImageFill::Shape(FillMethod::Radial360, 0, step / 20.0f, true));
        // Steps of a twentieth also stop between the corners and the middles of the sides, where a
        // wrongly placed corner would make the area stall or shrink.
        EXPECT_GT(area, previous);
        previous = area;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-5f);
}

TEST(ImageFill, NonsenseOriginsAndAmountsFallBackToSoundShapes) {
    EXPECT_NEAR(Area(ImageFill::Shape(FillMethod::Radial360, 17, 0.5f, true)), 0.5f, 1e-4f);
    // NaN fails every ordered comparison, so a plain range check can let it through; the result
    // must be no shape at all.
    EXPECT_TRUE(ImageFill::Shape(FillMethod::Radial90, 0, std::nanf(""), true).empty());
}

}  // namespace
}  // namespace Engine
