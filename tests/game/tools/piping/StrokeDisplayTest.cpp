// The cream mesh of one piped piece: rings, caps, corner fans, bending, twist and the two
// settling effects, read back from the built mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/decoration/BrushConfig.h"
#include "game/geometry/Polyline.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "game/tools/piping/StrokeDisplay.h"
#include "tests/game/tools/piping/PipingTestSupport.h"

namespace Tavi {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using namespace Testing;

// Points across the default tip. Eight points make seven strips between neighbouring rings, the
// RING - 1 in the triangle counts.
constexpr int RING = 8;
constexpr float WIDTH = Brush::DEFAULT_WIDTH;
constexpr float EPS = 1e-4f;

// A test calls Init, lets the piece grow with Advance, calls UpdateMesh and reads the result from
// the mesh filter; Pipe does all of this at once for a settled piece. Ring numbers in the checks
// count from the tip of the start cap.
class StrokeDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The config is shared by the whole process, so each test gets a fresh one with default
        // values and TearDown removes it again, keeping a test from seeing another's settings.
        BrushConfig::SetInstance(std::make_shared<BrushConfig>());
        brush = MakeBrush({Arc(RING)});
        display = MakeStrokeDisplay();
    }
    void TearDown() override { BrushConfig::SetInstance(nullptr); }

    // `from` is a length along the path and is turned into a position by advancing from the path's
    // start. A radius of 0 keeps the piece flat; a positive one bends it around the side of a
    // cake.
    void Init(std::vector<Vector2> points, float from, float radius = 0) {
        poly = std::make_shared<Polyline>(points);
        display->Init(brush, poly, poly->Length(), poly->Advance(from, poly->StartPosition()),
                      radius, {Engine::Color::White()}, nullptr);
    }

    /// A settled piece of `length` from `from`.
    std::shared_ptr<Engine::Mesh> Pipe(std::vector<Vector2> points, float from, float length,
                                       float radius = 0) {
        Init(std::move(points), from, radius);
        display->ShowPreview(length);
        return display->meshFilter->SharedMesh();
    }

    // Looks only at the first vertex of each ring and returns the first ring whose u matches
    // within EPS, or -1 if there is none. At a corner with a fan, where several rings share one u,
    // that is the lowest of them.
    int RingWith(const Engine::Mesh& mesh, float u) const {
        for (int r = 0; r < RingCount(mesh, ring); ++r) {
            if (std::abs(mesh.Uv()[static_cast<std::size_t>(r * ring)].x - u) < EPS)
                return r;
        }
        return -1;
    }

    Engine::World world;
    Brush* brush = nullptr;
    StrokeDisplay* display = nullptr;
    std::shared_ptr<Polyline> poly;
    // Points per ring of the brush in use. A test that swaps the brush must set this too, or ring
    // lookups step through the vertices at the wrong stride.
    int ring = RING;
};

// A piece of no length has nothing to build, and the update must cope with that by leaving the
// filter empty.
TEST_F(StrokeDisplayTest, PieceThatHasNotAdvancedHasNoMesh) {
    Init({{0, 0}, {4, 0}}, 1);
    EXPECT_EQ(display->MakeMesh(), nullptr);
    display->UpdateMesh();
    EXPECT_EQ(display->meshFilter->SharedMesh(), nullptr);
}

TEST_F(StrokeDisplayTest, PieceInsideItsFirstSegmentIsOneTubeBetweenRoundedCaps) {
    auto mesh = Pipe({{0, 0}, {4, 0}}, 1, 1);
    ASSERT_NE(mesh, nullptr);
    // Closed start, four start-cap rings, the body's end ring, four end-cap rings.
    ASSERT_EQ(mesh->VertexCount(), 10 * RING);
    // Ten rings leave nine gaps, each with seven strips of two triangles: 9 * 7 * 2 * 3 = 378
    // indices.
    EXPECT_EQ(mesh->Triangles().size(), static_cast<std::size_t>(9 * (RING - 1) * 2 * 3));
    // The outermost rings shrink to a single point, so all eight vertices meet half a width before
    // the start and half a width past the finish.
    for (int i = 0; i < RING; ++i) {
        EXPECT_NEAR(glm::distance(RingVertex(*mesh, RING, 0, i), Vector3(1 - WIDTH / 2, 0, 0)), 0,
                    EPS);
        EXPECT_NEAR(glm::distance(RingVertex(*mesh, RING, 9, i), Vector3(2 + WIDTH / 2, 0, 0)), 0,
                    EPS);
    }
    // The ring where the start cap reaches full width: across the stroke and over the top.
    EXPECT_NEAR(RingVertex(*mesh, RING, 4, 0).y, -WIDTH / 2, EPS);
    EXPECT_NEAR(RingVertex(*mesh, RING, 4, RING - 1).y, WIDTH / 2, EPS);
    float top = 0;
    for (int i = 0; i < RING; ++i)
        top = std::min(top, RingVertex(*mesh, RING, 4, i).z);
    // Eight points split the half circle into seven steps, so no vertex sits at the very top.
    // Points 3 and 4 are the highest, at 3/7 and 4/7 of the half turn, and reach about 0.975 of
    // the half width. The search uses min because outward is -z.
    EXPECT_NEAR(top, -WIDTH / 2 * std::sin(Engine::Mathf::PI * 3 / 7), EPS);
    EXPECT_NEAR(RingCentre(*mesh, RING, 5).x, 2, EPS);
    // u runs along the path in length units, v comes from the tip.
    EXPECT_NEAR(mesh->Uv().front().x, 1 - WIDTH / 2, EPS);
    EXPECT_NEAR(mesh->Uv().back().x, 2 + WIDTH / 2, EPS);
    EXPECT_NEAR(mesh->Uv()[RING - 1].y, 1, EPS);
}

TEST_F(StrokeDisplayTest, TrianglesFaceAwayFromTheCake) {
    auto mesh = Pipe({{0, 0}, {4, 0}}, 1, 1);
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    int outward = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Triangles at the closed cap tips have two corners in one place and no area, so they face
        // nowhere and are left out.
        if (glm::length(face) < 1e-9f)
            continue;
        // Clockwise seen from the camera in front of the cake (outward is -z).
        EXPECT_LT(face.z, 1e-9f) << "triangle " << i / 3;
        outward += face.z < 0;
    }
    // Edge-on triangles pass the check above, so this makes sure that some really do face outward.
    EXPECT_GT(outward, 0);
}

struct TipCase {
    const char* name;
    std::vector<TipShapeSegment> segments;
    float twist;
};

class StrokeTipTest : public StrokeDisplayTest, public testing::WithParamInterface<TipCase> {};

// The piece is bent around the side and may twist, so outward is no longer simply -z. Each face is
// compared with the sum of its three vertex normals instead, which ties the winding and the
// normals to each other.
TEST_P(StrokeTipTest, EveryShippedTipFacesOutwardsAlongAPiece) {
    brush = MakeBrush(GetParam().segments, GetParam().twist);
    ring = brush->TipVertexCount();
    auto mesh = Pipe({{0, 0}, {1, 0.3f}, {3, 0.5f}}, 0.2f, 2.5f, 1.5f);
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    int checked = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        if (glm::length(face) < 1e-9f)
            continue;
        ++checked;
        EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0)
            << GetParam().name << " triangle " << i / 3;
    }
    // Without this lower bound a mesh made only of flat, skipped triangles would pass.
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Tips, StrokeTipTest,
                         testing::Values(TipCase{"round", BrushTipShapes::Round(), 0},
                                         TipCase{"star", BrushTipShapes::Star(), 0},
                                         TipCase{"twisted_star", BrushTipShapes::Star(), 1},
                                         TipCase{"ribbon", BrushTipShapes::Ribbon(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// `fanRings` counts the rings added on top of the one that a corner has anyway.
struct CornerCase {
    float degrees;
    int fanRings;
};

class StrokeCornerTest : public StrokeDisplayTest,
                         public testing::WithParamInterface<CornerCase> {};

TEST_P(StrokeCornerTest, SharpTurnsGetAFanOfRingsAtTheCornerPoint) {
    const auto [degrees, fanRings] = GetParam();
    const float a = degrees * Engine::Mathf::Deg2Rad;
    // The corner is at length 1 and the second leg is 1 long, so a piece of 1.5 ends halfway along
    // that leg.
    auto mesh = Pipe({{0, 0}, {1, 0}, {1 + std::cos(a), std::sin(a)}}, 0, 1.5f);
    ASSERT_NE(mesh, nullptr);
    // Without a fan there are eleven rings: the closed start, four for the start cap, one at the
    // corner, one at the body's end and four for the end cap.
    ASSERT_EQ(RingCount(*mesh, RING), 11 + fanRings);
    // The ring at the corner and the fan share the corner point and the length there.
    for (int r = 5; r <= 5 + fanRings; ++r) {
        const Vector3 centre = RingCentre(*mesh, RING, r);
        EXPECT_NEAR(centre.x, 1, EPS) << "ring " << r;
        EXPECT_NEAR(centre.y, 0, EPS) << "ring " << r;
        EXPECT_NEAR(mesh->Uv()[static_cast<std::size_t>(r * RING)].x, 1, EPS);
    }
    // The first ring after the fan is the body's end, 0.5 along the turned leg. For 150 degrees
    // its x is 1 - 0.433 = 0.567.
    EXPECT_NEAR(RingCentre(*mesh, RING, 6 + fanRings).x, 1 + 0.5f * std::cos(a), EPS);
}

// A turn of 44 degrees still gets no fan and one of 70 gets three rings, so the pair brackets the
// angle at which fans begin.
INSTANTIATE_TEST_SUITE_P(Turns, StrokeCornerTest,
                         testing::Values(CornerCase{90, 4}, CornerCase{30, 0}, CornerCase{44, 0},
                                         CornerCase{70, 3}, CornerCase{150, 7}));

// A point given twice makes a segment of no length, which has no direction of its own. It must not
// add a ring or count as a corner.
TEST_F(StrokeDisplayTest, RepeatedPointsAddNoRings) {
    auto straight = Pipe({{0, 0}, {1, 0}, {2, 0}}, 0, 1.5f);
    // Counted right away, because the second Pipe refills the same mesh that `straight` points to.
    const int rings = RingCount(*straight, RING);
    auto repeated = Pipe({{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 0, 1.5f);
    EXPECT_EQ(RingCount(*repeated, RING), rings);
}

TEST_F(StrokeDisplayTest, OnASideSurfaceVerticesAreBentAroundTheVerticalAxis) {
    const float radius = 1.5f;
    const std::vector<Vector2> path{{-1, 0.2f}, {1, 0.2f}};
    // The display refills one mesh; keep a copy of the flat build.
    auto flat = std::make_shared<Engine::Mesh>();
    const auto flatBuild = Pipe(path, 1, 0.8f);
    flat->SetVertices(flatBuild->Vertices());
    flat->SetNormals(flatBuild->Normals());
    auto bent = Pipe(path, 1, 0.8f, radius);
    ASSERT_EQ(flat->VertexCount(), bent->VertexCount());
    for (int i = 0; i < flat->VertexCount(); ++i) {
        const Vector3 f = flat->Vertices()[i];
        // The angle grows with x: at x = 0.8 it is 0.8 / 1.5 * 0.5 = 0.267 radians, which takes a
        // flat vertex at z = 0 to about x = 0.77 and z = 0.21. The height y does not change.
        const float b = f.x / radius * 0.5f;
        const Vector3 expected{f.x * std::cos(b) - f.z * std::sin(b), f.y,
                               f.x * std::sin(b) + f.z * std::cos(b)};
        EXPECT_NEAR(glm::distance(bent->Vertices()[i], expected), 0, EPS) << "vertex " << i;
        // A normal turns by the angle of its vertex, taken from the vertex's x and not from the
        // normal's own.
        const Vector3 n = flat->Normals()[i];
        const Vector3 turned{n.x * std::cos(b) - n.z * std::sin(b), n.y,
                             n.x * std::sin(b) + n.z * std::cos(b)};
        EXPECT_NEAR(glm::distance(bent->Normals()[i], turned), 0, EPS) << "normal " << i;
    }
    // The piece starts at x = 0: its full-width start ring keeps its place.
    for (int i = 0; i < RING; ++i) {
        EXPECT_NEAR(glm::distance(RingVertex(*bent, RING, 4, i), RingVertex(*flat, RING, 4, i)), 0,
                    EPS);
    }
    // The far cap has bent back towards the cake. Without this check a radius that had no effect
    // could go unnoticed at the start ring, where the angle is zero.
    EXPECT_GT(RingVertex(*bent, RING, 9, 0).z, RingVertex(*flat, RING, 9, 0).z + 0.1f);
}

// Arcs of three and four points have 2 + 3 = 5 strips between them. A single strip over all seven
// points would have 6, and the extra one would close the gap between the two segments.
TEST_F(StrokeDisplayTest, TipSegmentsAreSeparateStrips) {
    brush = MakeBrush({Arc(3), Arc(4, 0.1f)});
    ring = 7;
    auto mesh = Pipe({{0, 0}, {4, 0}}, 0, 1);
    ASSERT_EQ(mesh->VertexCount(), 10 * ring);
    const auto& t = mesh->Triangles();
    EXPECT_EQ(t.size(), static_cast<std::size_t>(9 * (2 + 3) * 2 * 3));
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The remainder by `ring` is a vertex's place within its ring, and places 0 to 2 belong to
        // the first arc. A set with one entry means that all three corners lie in the same arc.
        std::set<bool> inFirst;
        for (std::size_t k = 0; k < 3; ++k)
            inFirst.insert(t[i + k] % ring < 3);
        EXPECT_EQ(inFirst.size(), 1u) << "triangle " << i / 3 << " joins two segments";
    }
}

TEST_F(StrokeDisplayTest, TwistOfOneTurnsTheCrossSectionOncePerLengthUnit) {
    // Seventeen points over 360 degrees are 22.5 degrees apart, with the last one back on the
    // first, so the whole section can be followed as it turns.
    const int points = 17;
    brush = MakeBrush({Arc(points, 0.5f, 360)}, 1);
    ring = points;
    std::vector<Vector2> path;
    // Path points every 0.25 make sure that there are rings at exactly 1, 1.5 and 2, the lengths
    // looked up below.
    for (int i = 0; i <= 16; ++i)
        path.push_back({static_cast<float>(i) * 0.25f, 0});
    auto mesh = Pipe(path, 0, 3.5f);
    const int at1 = RingWith(*mesh, 1);
    const int at2 = RingWith(*mesh, 2);
    const int atHalf = RingWith(*mesh, 1.5f);
    ASSERT_GE(at1, 0);
    ASSERT_GE(at2, 0);
    ASSERT_GE(atHalf, 0);
    const float k = WIDTH;
    const float centre = 0.5f * k;
    for (int i = 0; i < points; ++i) {
        const Vector3 a = RingVertex(*mesh, ring, at1, i);
        const Vector3 b = RingVertex(*mesh, ring, at2, i);
        const Vector3 h = RingVertex(*mesh, ring, atHalf, i);
        // One length unit is a full turn, so both rings must match point by point and not merely
        // in outline.
        EXPECT_NEAR(a.y, b.y, EPS);
        EXPECT_NEAR(a.z, b.z, EPS);
        // Half a turn later the section is turned about its centre at height k * TipSize.
        EXPECT_NEAR(h.y, -a.y, EPS);
        // Half a turn mirrors each point through the section's centre: y changes sign, and a point
        // as far above the centre as -a.z - centre ends up just as far below it.
        EXPECT_NEAR(-h.z - centre, centre + a.z, EPS);
    }
}

TEST_F(StrokeDisplayTest, FreshCreamIsLiftedNearTheNozzleAndThinUntilItSettles) {
    Init({{0, 0}, {4, 0}}, 0);
    // The piece grows by 2 with no time passing, so both effects are still at their starting
    // values when the mesh is built.
    display->Advance(2);
    display->UpdateMesh();
    auto fresh = display->meshFilter->SharedMesh();
    ASSERT_NE(fresh, nullptr);
    const BrushConfig& config = BrushConfig::Instance();
    // Ring 5 is the body's end, right at the nozzle, and carries both the thin width and the lift.
    // Ring 4 lies 2 behind it and shows the thin width alone.
    const int end = 5;
    const int behind = 4;  // the start cap's full ring, far behind the nozzle
    // The top of the arc is its middle point.
    const int topIndex = RING / 2;
    EXPECT_NEAR(RingVertex(*fresh, RING, end, topIndex).z,
                -config.StartWidthPercent * WIDTH * 0.5f * std::sin(Engine::Mathf::PI * 4 / 7) -
                    config.BrushHeight,
                EPS);
    EXPECT_NEAR(RingVertex(*fresh, RING, behind, RING - 1).y, config.StartWidthPercent * WIDTH / 2,
                EPS);
    EXPECT_NEAR(RingVertex(*fresh, RING, behind, topIndex).z,
                -config.StartWidthPercent * WIDTH * 0.5f * std::sin(Engine::Mathf::PI * 4 / 7),
                EPS);

    // The loop ends when the display switches itself off; the limit of 60 frames, two seconds,
    // only stops it if that never happens.
    for (int frame = 0; frame < 60 && display->Enabled(); ++frame)
        world.Tick(1.0f / 30);
    EXPECT_FALSE(display->Enabled()) << "a settled piece stops rebuilding";
    EXPECT_EQ(display->FallTimeLeft(), 0);
    EXPECT_EQ(display->ScaleTimeLeft(), 0);
    auto settled = display->meshFilter->SharedMesh();
    EXPECT_NEAR(RingVertex(*settled, RING, end, topIndex).z,
                -WIDTH * 0.5f * std::sin(Engine::Mathf::PI * 4 / 7), EPS);
    EXPECT_NEAR(RingVertex(*settled, RING, behind, RING - 1).y, WIDTH / 2, EPS);
}

TEST_F(StrokeDisplayTest, WithoutEffectsTheFirstFrameIsAlreadySettled) {
    Init({{0, 0}, {4, 0}}, 0);
    // The effects are switched off before the piece grows, so the new cream gets no settling time
    // at all and the mesh has its full width and no lift without a single tick.
    display->EnableEffect(false);
    display->Advance(2);
    EXPECT_EQ(display->FallTimeLeft(), 0);
    EXPECT_EQ(display->ScaleTimeLeft(), 0);
    display->UpdateMesh();
    auto mesh = display->meshFilter->SharedMesh();
    EXPECT_NEAR(RingVertex(*mesh, RING, 5, RING - 1).y, WIDTH / 2, EPS);
    EXPECT_NEAR(RingVertex(*mesh, RING, 5, 0).z, 0, EPS);
}

// The width profile spans the path, not the piece. At length 3 of 4 it gives 0.1 + 0.75 * 0.2 =
// 0.25, and at the start of the piece, length 2, it gives 0.2. Measured over the piece alone, the
// end would be 0.3 wide.
TEST_F(StrokeDisplayTest, WidthFollowsTheProfileOverTheWholePath) {
    brush->size = Engine::AnimationCurve::Linear(0, 0.1f, 1, 0.3f);
    auto mesh = Pipe({{0, 0}, {4, 0}}, 2, 1);
    // The body's end ring is at length 3 of 4.
    EXPECT_NEAR(RingVertex(*mesh, RING, 5, RING - 1).y, 0.25f / 2, EPS);
    EXPECT_NEAR(RingVertex(*mesh, RING, 4, RING - 1).y, 0.2f / 2, EPS);
}

// A growing piece is rebuilt frame after frame, so the update fills the same mesh object instead
// of making a new one. Whoever keeps the pointer sees its contents change.
TEST_F(StrokeDisplayTest, RebuildingReusesTheDisplaysMesh) {
    Init({{0, 0}, {4, 0}}, 0);
    display->Advance(0.5f);
    display->UpdateMesh();
    auto first = display->meshFilter->SharedMesh();
    display->Advance(0.5f);
    display->UpdateMesh();
    EXPECT_EQ(display->meshFilter->SharedMesh(), first);
}

// The working buffers matter only while the piece still changes. Once it has settled and switched
// itself off they are released, while the mesh on the filter stays as it was.
TEST_F(StrokeDisplayTest, AFrozenPieceKeepsItsMeshAndGivesItsBuffersBack) {
    Init({{0, 0}, {4, 0}}, 0);
    display->Advance(0.5f);
    display->UpdateMesh();
    EXPECT_GT(display->BufferCapacity(), 0u);
    const int vertices = display->meshFilter->SharedMesh()->VertexCount();
    for (int frame = 0; frame < 60 && display->Enabled(); ++frame)
        world.Tick(1.0f / 30);
    ASSERT_FALSE(display->Enabled());
    EXPECT_EQ(display->BufferCapacity(), 0u);
    ASSERT_NE(display->meshFilter->SharedMesh(), nullptr);
    EXPECT_EQ(display->meshFilter->SharedMesh()->VertexCount(), vertices);
}

// Compares the raw bytes, which is stricter than ==: 0 and -0 count as different. The sizes are
// compared first so that memcmp stays within both arrays, and T must be a plain type without
// padding.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

struct RebuildCase {
    const char* name;
    std::vector<TipShapeSegment> segments;
    float twist;
    float radius;
    std::vector<Vector2> points;
    /// Growth per frame, frame by frame; the piece settles after the last.
    std::vector<float> growth;
};

// Gives one point more than `segments`, 0.01 apart in x. With 300 segments x runs from 0 to 3, so
// the curve is made of many short pieces with gentle turns.
std::vector<Vector2> Wave(int segments) {
    std::vector<Vector2> points;
    for (int i = 0; i <= segments; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        points.push_back({x, 0.2f * std::sin(x * 3)});
    }
    return points;
}

class StrokeRebuildTest : public StrokeDisplayTest,
                          public testing::WithParamInterface<RebuildCase> {};

// Rewriting only the rings that changed must give the very mesh a full rebuild gives, on
// every frame of growing and settling.
TEST_P(StrokeRebuildTest, RebuildingChangedRingsGivesTheMeshOfAFullRebuild) {
    const RebuildCase& c = GetParam();
    brush = MakeBrush(c.segments, c.twist);
    poly = std::make_shared<Polyline>(c.points);
    // The second display gets the same brush, path, start and growth, but is rebuilt in full on
    // every frame and serves as the reference.
    StrokeDisplay* literal = MakeStrokeDisplay();
    for (StrokeDisplay* d : {display, literal})
        d->Init(brush, poly, poly->Length(), poly->Advance(0.05f, poly->StartPosition()), c.radius,
                {Engine::Color::White()}, nullptr);
    const float dt = 1.0f / 60;
    // Thirty more frames, half a second, follow the last growth so that rings which change only
    // through settling are compared too.
    const int frames = static_cast<int>(c.growth.size()) + 30;
    for (int frame = 0; frame < frames; ++frame) {
        const bool growing = frame < static_cast<int>(c.growth.size());
        for (StrokeDisplay* d : {display, literal}) {
            if (growing)
                d->Advance(c.growth[static_cast<std::size_t>(frame)]);
            // Both displays grow and settle by the same amounts before either is rebuilt; a
            // different order for one of them would make the meshes differ for no real reason.
            d->Settle(dt);
        }
        display->UpdateMesh();
        literal->UpdateMesh_Literal();
        const auto fast = display->meshFilter->SharedMesh();
        const auto plain = literal->meshFilter->SharedMesh();
        // Before the first growth neither has a mesh. The two must agree on that as well, and only
        // then may the frame be skipped.
        ASSERT_EQ(fast == nullptr, plain == nullptr) << c.name << " frame " << frame;
        if (!fast)
            continue;
        ASSERT_TRUE(SameBits(fast->Vertices(), plain->Vertices())) << c.name << " frame " << frame;
        ASSERT_TRUE(SameBits(fast->Normals(), plain->Normals())) << c.name << " frame " << frame;
        ASSERT_TRUE(SameBits(fast->Uv(), plain->Uv())) << c.name << " frame " << frame;
        ASSERT_EQ(fast->Triangles(), plain->Triangles()) << c.name << " frame " << frame;
        // The bounds are compared too, since a partial rewrite could leave them at the size of an
        // earlier frame although the vertices are right.
        ASSERT_EQ(fast->Bounds().center, plain->Bounds().center) << c.name << " frame " << frame;
        ASSERT_EQ(fast->Bounds().extents, plain->Bounds().extents) << c.name << " frame " << frame;
    }
}

std::vector<float> Steady(int frames, float step) {
    return std::vector<float>(static_cast<std::size_t>(frames), step);
}

// The wave grows by 90 * 0.03 = 2.7. The star asks for 120 * 0.04 = 4.8 on a path about 4.24 long,
// so its last frames want more than is left. The ribbon's finish goes from 0.77 back to 0.47,
// across the corner at 0.51, and then passes it again. The arc grows in a single frame and after
// that only settles.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StrokeRebuildTest,
    testing::Values(RebuildCase{"round_wave_on_the_side", BrushTipShapes::Round(), 0, 1.5f,
                                Wave(300), Steady(90, 0.03f)},
                    RebuildCase{"twisted_star_round_corners",
                                BrushTipShapes::Star(),
                                1,
                                0,
                                {{0, 0}, {1, 0}, {1, 1}, {0, 1.2f}, {0.2f, 0}},
                                Steady(120, 0.04f)},
                    // Pauses, a jump and a step back: rings come and go in the middle of a piece.
                    RebuildCase{"ribbon_uneven_growth_on_the_side",
                                BrushTipShapes::Ribbon(),
                                0,
                                1.2f,
                                {{0, 0}, {0.5f, 0.1f}, {0.6f, 0.8f}, {1.5f, 0.8f}},
                                {0.1f, 0, 0, 0.02f, 0.6f, -0.3f, 0.05f, 0, 0.01f, -0.05f, 0.4f}},
                    RebuildCase{
                        "arc_grown_in_one_go", {Arc(RING)}, 0, 0, {{0, 0}, {4, 0}}, {2.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tavi
