/*
 * Pins down how SVG path data becomes an ImportedOutline, and what OutlinePlacement then does to
 * it. Most cases parse a compact spelling and a longhand one and compare the two; a few spell out
 * points and codes directly, which anchors the encoding itself. Malformed data must name its error
 * and keep the commands completed before it. The last test sends a parsed and placed outline
 * through the native polyline functions, so both sides have to read the codes alike.
 */
#include "tools/path_import/SvgPathParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "native/geometry/GeometryApi.h"
#include "tools/path_import/OutlinePlacement.h"

namespace PathImport {
namespace {

using Tavi::Vector2d;

// Codes as stored in svgCommands. C and Q mark control points, while E marks the point where
// either kind of curve ends, so one cubic is stored as C, C, E.
constexpr std::uint32_t M = 0, L = 1, Q = 2, C = 3, E = 4, Z = 5;

ImportedOutline Parsed(std::string_view data) {
    const auto result = SvgPathParser::Parse(data);
    // EXPECT rather than ASSERT, because ASSERT can only return from void functions. After a
    // failure the partial outline is still returned and compared.
    EXPECT_TRUE(result.Ok()) << data << ": " << result.error << " at " << result.errorOffset;
    return result.outline;
}

void ExpectOutline(const ImportedOutline& actual, const ImportedOutline& expected,
                   double tolerance = 1e-9) {
    // Has to stop the helper on a mismatch: the loop below indexes the expected points by the
    // actual count, which relies on equal command lists with one point per command.
    ASSERT_EQ(actual.svgCommands, expected.svgCommands);
    for (std::size_t i = 0; i < actual.svgPoints.size(); ++i) {
        EXPECT_NEAR(actual.svgPoints[i].x, expected.svgPoints[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual.svgPoints[i].y, expected.svgPoints[i].y, tolerance) << "point " << i;
    }
}

ImportedOutline Outline(std::vector<std::pair<Vector2d, std::uint32_t>> points) {
    ImportedOutline outline;
    for (const auto& [point, code] : points) {
        outline.Add(point, static_cast<OutlineCode>(code));
    }
    return outline;
}

struct SameOutline {
    const char* name;
    const char* data;
    const char* equivalent;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw struct.
    friend void PrintTo(const SameOutline& c, std::ostream* os) { *os << c.name; }
};

class ReadsLike : public testing::TestWithParam<SameOutline> {};

TEST_P(ReadsLike, ItsLonghand) {
    // Both sides go through the parser, so this proves only that two spellings agree;
    // EncodesEveryCommandOnePointEach fixes the encoding.
    ExpectOutline(Parsed(GetParam().data), Parsed(GetParam().equivalent));
}

// Worked cases: after C1 1 2 1 3 0 the smooth form mirrors the control (2, 1) in the end (3, 0),
// giving (4, -1); after any other kind of command it uses the current point. In "1.5.5-2-3e-1" a
// second dot or a sign starts a new number: 1.5, 0.5, -2, -0.3. Arc flags are single digits, so
// "112 0" reads as 1, 1, 2, 0. A chord of length 2 needs a radius of at least 1, so 0.1 grows to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsLike,
    testing::Values(
        SameOutline{"Relative", "m1 1 c1 2 3 4 5 6 l2 2 q1 0 1 1 z m2 0 l1 1",
                    "M1 1 C2 3 4 5 6 7 L8 9 Q9 9 9 10 Z M3 1 L4 2"},
        SameOutline{"HorizontalAndVertical", "M1 1 H4 V5 h-1 v-2", "M1 1 L4 1 L4 5 L3 5 L3 3"},
        SameOutline{"RepeatedArguments", "M0 0 1 1 2 0 L3 3 4 4", "M0 0 L1 1 L2 0 L3 3 L4 4"},
        SameOutline{"RepeatedRelativeMove", "m1 1 1 1 1 0", "M1 1 L2 2 L3 2"},
        SameOutline{"SmoothCubicReflectsTheLastControl", "M0 0 C1 1 2 1 3 0 S5 -1 6 0",
                    "M0 0 C1 1 2 1 3 0 C4 -1 5 -1 6 0"},
        SameOutline{"SmoothCubicAfterALineStartsAtTheCurrentPoint", "M0 0 L1 0 S2 1 3 0",
                    "M0 0 L1 0 C1 0 2 1 3 0"},
        SameOutline{"RelativeSmoothCubic", "M0 0 c1 1 2 1 3 0 s2 -1 3 0",
                    "M0 0 C1 1 2 1 3 0 C4 -1 5 -1 6 0"},
        SameOutline{"SmoothQuadraticChain", "M0 0 Q1 1 2 0 T4 0 T6 0",
                    "M0 0 Q1 1 2 0 Q3 -1 4 0 Q5 1 6 0"},
        SameOutline{"SmoothQuadraticAfterACubic", "M0 0 C1 1 2 1 3 0 T5 0",
                    "M0 0 C1 1 2 1 3 0 Q3 0 5 0"},
        SameOutline{"CompactNumbers", "M1.5.5-2-3e-1L+1 .25E1", "M1.5 0.5 L-2 -0.3 L1 2.5"},
        SameOutline{"CommasAndNewlines", "M 1,2\n\tL3 , 4", "M1 2 L3 4"},
        SameOutline{"NumbersEndingInADot", "M1. 2.L3 4", "M1 2 L3 4"},
        SameOutline{"AfterCloseRelativeCommandsStartFromTheSubPathStart", "M1 1 L3 1 Z l0 2",
                    "M1 1 L3 1 Z L1 3"},
        SameOutline{"CompactArcFlags", "M0 0 a1 1 0 112 0", "M0 0 A1 1 0 1 1 2 0"},
        SameOutline{"ArcRadiiTooSmallAreScaledUp", "M0 0 A0.1 0.1 0 0 1 2 0",
                    "M0 0 A1 1 0 0 1 2 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgPathParser, EncodesEveryCommandOnePointEach) {
    // Z stores a point too, the start of the sub-path, which keeps points and commands the same
    // length.
    ExpectOutline(Parsed("M 0 0 C 1 2 3 4 5 6 L 7 8 Q 9 9 10 10 Z"), Outline({{{0, 0}, M},
                                                                              {{1, 2}, C},
                                                                              {{3, 4}, C},
                                                                              {{5, 6}, E},
                                                                              {{7, 8}, L},
                                                                              {{9, 9}, Q},
                                                                              {{10, 10}, E},
                                                                              {{0, 0}, Z}}));
}

TEST(SvgPathParser, HalfCircleArcBecomesQuarterTurnCubicsOnTheCircle) {
    const auto outline = Parsed("M0 0 A1 1 0 0 1 2 0");
    // A move, then two cubics of three points each, one for each quarter turn.
    ASSERT_EQ(outline.svgCommands, (std::vector<std::uint32_t>{M, C, C, E, C, C, E}));
    // SVG's y runs down, so a positive sweep from (0, 0) to (2, 0) passes through (1, -1).
    EXPECT_NEAR(outline.svgPoints[3].x, 1, 1e-9);
    EXPECT_NEAR(outline.svgPoints[3].y, -1, 1e-9);
    // Compared without tolerance: the arc has to end on the coordinates given in the data, not on
    // a value recomputed through trigonometry.
    EXPECT_EQ(outline.svgPoints[6], Vector2d(2, 0));
    // Quarter-turn handles: 4/3 tan(pi/8) of the radius.
    const double handle = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
    // The circle's tangent at (0, 0) is vertical, so the first handle lies straight up at about
    // (0, -0.552).
    EXPECT_NEAR(outline.svgPoints[1].y, -handle, 1e-9);
}

TEST(SvgPathParser, RotatedEllipticalArcEndsWhereItShould) {
    const auto outline = Parsed("M10 10 a20 10 30 1 0 15 5");
    // More than a move and a single cubic, which would be four points; this also guards the back()
    // call below.
    ASSERT_GT(outline.svgPoints.size(), 4u);
    // The relative end (15, 5) is added to the start (10, 10).
    EXPECT_EQ(outline.svgPoints.back(), Vector2d(25, 15));
}

TEST(SvgPathParser, DegenerateArcs) {
    // A zero radius gives a straight line, stored as a cubic with its controls at one and two
    // thirds of the way.
    ExpectOutline(Parsed("M0 0 A0 1 0 0 1 3 0"),
                  Outline({{{0, 0}, M}, {{1, 0}, C}, {{2, 0}, C}, {{3, 0}, E}}));
    // An arc that ends where it starts adds no points at all.
    ExpectOutline(Parsed("M1 1 A1 1 0 0 1 1 1 L2 2"), Outline({{{1, 1}, M}, {{2, 2}, L}}));
}

TEST(SvgPathParser, EmptyDataIsAnEmptyOutline) {
    // Separators alone, even a stray comma, count as empty data and not as an error.
    for (const char* data : {"", "  \n\t, "}) {
        EXPECT_TRUE(Parsed(data).svgPoints.empty());
    }
}

struct BadData {
    const char* data;
    const char* error;
    // Points left after the error. A command cut short adds none of its points, so "M 0 0 C 1 1 2
    // 2" keeps just the move.
    std::size_t keptPoints;
    friend void PrintTo(const BadData& c, std::ostream* os) { *os << c.data; }
};

class RejectsMalformedData : public testing::TestWithParam<BadData> {};

TEST_P(RejectsMalformedData, KeepingTheCommandsBeforeTheError) {
    const auto& param = GetParam();
    const auto result = SvgPathParser::Parse(param.data);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(param.error), std::string::npos) << result.error;
    EXPECT_EQ(result.outline.svgPoints.size(), param.keptPoints);
    EXPECT_EQ(result.outline.svgCommands.size(), param.keptPoints);
}

// Infinity, hexadecimal and values beyond double are not numbers here. Two valid numbers can still
// fail together: 1e308 plus a relative 1e308 exceeds the largest double. Bare numbers after Z are
// an error, as a close takes no arguments to repeat.
INSTANTIATE_TEST_SUITE_P(Data, RejectsMalformedData,
                         testing::Values(BadData{"L 1 1", "begin with a move", 0},
                                         BadData{"3 4", "begin with a move", 0},
                                         BadData{"M 0", "expected a number", 0},
                                         BadData{"M 0 0 X 1 1", "expected a command", 1},
                                         BadData{"M 0 0 C 1 1 2 2", "expected a number", 1},
                                         BadData{"M 0 0 L 1e999 0", "expected a number", 1},
                                         BadData{"M 0 0 L inf 0", "expected a number", 1},
                                         BadData{"M 0 0 L 0x10 0", "expected a number", 1},
                                         BadData{"M 0 0 A 1 1 0 2 1 3 3", "arc flag", 1},
                                         BadData{"M 1e308 0 l 1e308 0", "out of range", 1},
                                         BadData{"M 1 1 Z 5 5", "expected a command", 2},
                                         BadData{"M 0 0 L 1 1 -", "expected a command", 2}));

TEST(OutlinePlacement, FlipsScalesAndCentres) {
    auto outline = Parsed("M 2 2 L 6 4 Z");
    // The bounds run from (2, 2) to (6, 4), so the centre is (4, 3). The first point becomes (-2,
    // -1), then (-1, -0.5) when halved, and (-1, 0.5) when flipped. The point stored with Z moves
    // along with it.
    OutlinePlacement{.scale = 0.5, .flipY = true, .center = true}.Apply(outline);
    ExpectOutline(outline, Outline({{{-1, 0.5}, M}, {{1, -0.5}, L}, {{-1, 0.5}, Z}}));
    auto kept = Parsed("M 2 2 L 6 4");
    OutlinePlacement{.scale = 2, .flipY = false, .center = false}.Apply(kept);
    ExpectOutline(kept, Outline({{{4, 4}, M}, {{12, 8}, L}}));
}

TEST(OutlinePlacement, ReportsCoordinatesThatOverflow) {
    auto outline = Parsed("M 1e300 0 L -1e300 0");
    EXPECT_TRUE(OutlinePlacement{.center = true}.Apply(outline));
    // Works on the outline the line above already placed; 1e300 times 1e10 is past the range of
    // double.
    EXPECT_FALSE(OutlinePlacement{.scale = 1e10}.Apply(outline));
}

// The importer and the native library must agree on the encoding: an SVG circle drawn
// with arcs flattens into a closed loop of its circumference.
TEST(SvgPathParser, ImportedCircleFlattensIntoItsCircumference) {
    // Two half circles of radius 2 around (3, 3), from the top (3, 1) to the bottom (3, 5) and
    // back.
    auto outline = Parsed("M 3 1 A 2 2 0 0 1 3 5 A 2 2 0 0 1 3 1 Z");
    OutlinePlacement{}.Apply(outline);
    std::vector<double> raw;
    for (const Vector2d& p : outline.svgPoints) {
        // The native call takes a flat array of alternating x and y.
        raw.insert(raw.end(), {p.x, p.y});
    }
    setSpacing(0.01);
    const int n = makePolyline(raw.data(), outline.svgCommands.data(),
                               static_cast<int>(outline.svgCommands.size()), 0, 0, 0, 1, 1);
    // getPolyline receives no length, so the buffer must be sized from the count makePolyline
    // returned: two floats per point.
    std::vector<float> points(2 * static_cast<std::size_t>(n));
    getPolyline(points.data());
    double length = 0;
    for (int i = 1; i < n; ++i) {
        length +=
            std::hypot(points[2 * i] - points[2 * i - 2], points[2 * i + 1] - points[2 * i - 1]);
    }
    EXPECT_NEAR(length, 2 * std::numbers::pi * 2, 0.01);
    // Flipped up: the circle's centre is at (3, -3).
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(std::hypot(points[2 * i] - 3, points[2 * i + 1] + 3), 2, 1e-3);
    }
}

}  // namespace
}  // namespace PathImport
