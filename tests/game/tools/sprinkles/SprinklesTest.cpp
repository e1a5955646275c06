// A sprinkle set strewing along a line: once per spacing, along the line's segments, bent
// around a cake side, and counted as falling until a second after the last strew.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Layers.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

namespace Tavi {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class SprinklesTest : public Testing::SprinklesWorld {
protected:
    static std::shared_ptr<Polyline> Line(std::vector<Vector2> points) {
        return std::make_shared<Polyline>(points);
    }
    // Advancing from the start keeps segment, point and length consistent with each other, which a
    // position filled in by hand would not guarantee.
    static PolylinePosition At(const Polyline& line, float length) {
        return line.Advance(length, line.StartPosition());
    }
};

TEST_F(SprinklesTest, StrewsOncePerSpacingHoweverTheCursorMoves) {
    Sprinkles* set = MakeSet(*MakeSurface());
    auto line = Line({{0, 0}, {3, 0}});
    set->Begin(line, line->StartPosition(), SprinkleAnimation::None, false);
    EXPECT_TRUE(Pieces(*set).empty());

    // The cursor jumps over two multiples of 0.4 in a single move, and both strews must still
    // happen, each at its own multiple and not at the cursor.
    set->MoveTo(At(*line, 1.0f));
    ASSERT_EQ(Pieces(*set).size(), 2u) << "at 0.4 and 0.8";
    EXPECT_NEAR(Pieces(*set)[0]->GetTransform().LocalPosition().x, 0.4f, 1e-5);
    EXPECT_NEAR(Pieces(*set)[1]->GetTransform().LocalPosition().x, 0.8f, 1e-5);
    set->MoveTo(At(*line, 1.1f));
    EXPECT_EQ(Pieces(*set).size(), 2u);
    // Landing exactly on the third multiple, 3 * 0.4, already counts as reaching it.
    set->MoveTo(At(*line, 1.2f));
    EXPECT_EQ(Pieces(*set).size(), 3u);
    set->MoveTo(At(*line, 0.5f));
    EXPECT_EQ(Pieces(*set).size(), 3u) << "backwards strews nothing";
}

// Spacings are counted from the start of the line, not from where Begin is called. Beginning at
// 0.9 leaves 0.9 / 0.4 = 2 whole spacings behind, so the next strew is due at 1.2. Counted from
// 0.9 it would be due at 1.3, and the move to 1.2 would add nothing.
TEST_F(SprinklesTest, BeginCanStrewAtTheStartAndCountsTheSpacingsBehindIt) {
    Sprinkles* set = MakeSet(*MakeSurface(), 10);
    auto line = Line({{0, 0}, {3, 0}});
    set->Begin(line, At(*line, 0.9f), SprinkleAnimation::None, true);
    // The strew at the start drops the full count of 10 pieces, although 0.9 is not a multiple of
    // the spacing.
    EXPECT_EQ(Pieces(*set).size(), 10u);
    EXPECT_EQ(set->FillStep(), 2);
    set->MoveTo(At(*line, 1.2f));
    EXPECT_EQ(Pieces(*set).size(), 20u);
}

TEST_F(SprinklesTest, AdvanceWalksTheSegmentsAndStopsOnTheLastPoint) {
    Sprinkles* set = MakeSet(*MakeSurface());
    auto line = Line({{0, 0}, {1, 0}, {1, 1}});
    set->Begin(line, line->StartPosition(), SprinkleAnimation::None, false);
    // The first segment is 1 long, so 1.5 ends halfway up the second one, at (1, 0.5).
    set->Advance(1.5f);
    EXPECT_EQ(set->LastStrewPos().seg, 1);
    EXPECT_NEAR(set->LastStrewPos().pos.x, 1, 1e-6);
    EXPECT_NEAR(set->LastStrewPos().pos.y, 0.5f, 1e-6);
    // This brings the length to 3.5 on a line only 2 long: the point stays clamped to the end
    // while the length runs on.
    set->Advance(2);
    EXPECT_EQ(set->LastStrewPos().pos, Vector2(1, 1));
    EXPECT_FLOAT_EQ(set->LastStrewPos().length, 3.5f) << "the length keeps growing";

    set->Begin(line, line->StartPosition(), SprinkleAnimation::None, false);
    // A position past the end still strews for its length: 4.0 / 0.4 = 10 pieces. The fifth falls
    // at 2.0, the end itself, so those from index 5 on lie beyond it and must pile up on (1, 1).
    set->MoveTo(PolylinePosition{1, 1, 4.0f, {1, 1}});
    const auto pieces = Pieces(*set);
    ASSERT_EQ(pieces.size(), 10u);
    for (std::size_t i = 5; i < pieces.size(); ++i) {
        const Vector3 at = pieces[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, 1, 1e-5);
        EXPECT_NEAR(at.y, 1, 1e-5);
    }
}

TEST_F(SprinklesTest, FlatSurfacePlacesPiecesByTheSetsBehaviour) {
    struct Case {
        SprinkleAnimation type;
        int layer;
        bool kinematic;
        float z;
    };
    // Half the diagonal of a cube with edge PIECE_SCALE, 0.5 * 0.1 * sqrt(3) = 0.087, reduced by
    // RADIUS_SHARE.
    const float r = 0.5f * PIECE_SCALE * std::sqrt(3.0f) * SprinkleObject::RADIUS_SHARE;
    // Local -z points up from the flat top. The two moving kinds start 1.2 above it and differ in
    // their layer, while the still kind is kinematic and has its centre one radius above the
    // surface.
    for (const Case& c :
         {Case{SprinkleAnimation::Physics, Layers::Gameplay, false, -1.2f},
          Case{SprinkleAnimation::Simulate, Layers::NoCollideSprinkle, false, -1.2f},
          Case{SprinkleAnimation::None, 0, true, -r}}) {
        // A fresh surface and set for each case keep the pieces of the previous case out of the
        // count.
        Sprinkles* set = MakeSet(*MakeSurface());
        auto line = Line({{0, 0}, {3, 0}});
        set->Begin(line, At(*line, 0.7f), c.type, true);
        ASSERT_EQ(Pieces(*set).size(), 1u);
        SprinkleObject* piece = Pieces(*set)[0];
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(piece->AnimationType(), c.type);
        EXPECT_EQ(piece->GetSceneObject().Layer(), c.layer);
        EXPECT_EQ(piece->Rigidbody()->IsKinematic(), c.kinematic);
        EXPECT_NEAR(piece->GetTransform().LocalPosition().z, c.z, 1e-5);
        EXPECT_NEAR(piece->GetTransform().LocalPosition().x, 0.7f, 1e-5);
        EXPECT_NEAR(piece->Radius(), r, 1e-6);
        EXPECT_TRUE(piece->GetSceneObject().ActiveSelf());
    }
}

// On a round side the set turns the requested Physics into Simulate, yet the pieces themselves are
// kinematic with no animation, since their place on the curve is computed and must hold.
TEST_F(SprinklesTest, RoundSurfaceBendsEveryPieceKinematicAroundTheSide) {
    const float radius = 2;
    Sprinkles* set = MakeSet(*MakeSurface(radius));
    auto line = Line({{0, 0.3f}, {4, 0.3f}});
    set->Begin(line, line->StartPosition(), SprinkleAnimation::Physics, false);
    EXPECT_EQ(set->AnimationType(), SprinkleAnimation::Simulate);
    set->MoveTo(At(*line, 3.2f));
    const auto pieces = Pieces(*set);
    ASSERT_EQ(pieces.size(), 8u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const float x = 0.4f * static_cast<float>(i + 1);
        // A length x along the side spans the angle x / radius, and the piece lies in the
        // direction of half that angle, at distance x from the local origin. For x = 1.6 and
        // radius 2 the angle is 0.4, which gives x = 1.47 and z = 0.62.
        const float a = x / radius * 0.5f;
        const Vector3 at = pieces[i]->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, std::cos(a) * x, 1e-4) << i;
        EXPECT_NEAR(at.y, 0.3f, 1e-5) << i;
        EXPECT_NEAR(at.z, std::sin(a) * x, 1e-4) << i;
        EXPECT_TRUE(pieces[i]->Rigidbody()->IsKinematic()) << i;
        EXPECT_EQ(pieces[i]->AnimationType(), SprinkleAnimation::None) << i;
    }
    // A second of physics would pull a loose piece away; index 3 is the piece at x = 1.6 and must
    // still have its computed depth.
    Run(1);
    EXPECT_NEAR(pieces[3]->GetTransform().LocalPosition().z, std::sin(0.4f) * 1.6f, 1e-4)
        << "bent pieces do not fall";
}

TEST_F(SprinklesTest, FallingLastsOneSecondAfterTheLatestStrew) {
    Sprinkles* set = MakeSet(*MakeSurface());
    auto line = Line({{0, 0}, {3, 0}});
    set->Begin(line, line->StartPosition(), SprinkleAnimation::None, false);
    // Begin without a strew at the start does not count as falling.
    EXPECT_FALSE(set->Falling());
    set->Strew();
    EXPECT_TRUE(set->Falling());
    Run(0.5f);
    // The second strew comes at 0.5 s and restarts the second, so falling must end at 1.5 s and
    // not at 1.0 s. The checks at 1.45 s and 1.55 s lie on either side of that.
    set->Strew();
    Run(0.95f);
    EXPECT_TRUE(set->Falling()) << "1.45 s after the first strew, 0.95 s after the second";
    Run(0.1f);
    EXPECT_FALSE(set->Falling());
}

TEST_F(SprinklesTest, CharacterWaitsHiddenAboveTheSurfaceAndFollowsTheDrawing) {
    CakeSurface* side = MakeSurface(2);
    Sprinkles* set = MakeSet(*side);
    Engine::SceneObject* head = set->Character();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Name(), Sprinkles::CHARACTER_NAME);
    EXPECT_FALSE(head->ActiveSelf());
    // Before it is shown, the character is hidden twice over: the head is inactive and the part
    // below it has scale zero, already waiting 1.5 above the surface.
    EXPECT_EQ(set->Vertical()->GetTransform().LocalScale(), Vector3(0));
    EXPECT_EQ(set->Vertical()->GetTransform().LocalPosition(), Vector3(0, 0, -1.5f));

    set->ShowCharacter({1, 0.5f});
    EXPECT_TRUE(head->ActiveSelf());
    EXPECT_EQ(head->GetTransform().Parent(), &set->Group()->GetTransform());
    EXPECT_EQ(set->Vertical()->GetTransform().LocalScale(), Vector3(1)) << "at once";
    // The head is bent around the side like the pieces: a length of 1 on radius 2 gives the half
    // angle 0.25.
    EXPECT_NEAR(head->GetTransform().LocalPosition().x, std::cos(0.25f), 1e-5);

    set->Press(true);
    Run(0.3f);
    // Pressing lowers the character from 1.5 to 1.2 above the surface, the height at which falling
    // pieces start on the flat top.
    EXPECT_NEAR(set->Vertical()->GetTransform().LocalPosition().z, -1.2f, 1e-4);
    set->HideCharacter();
    // Hiding lifts the character back at once, but the head is only required to be inactive after
    // a further 0.3 s.
    EXPECT_NEAR(set->Vertical()->GetTransform().LocalPosition().z, -1.5f, 1e-6);
    Run(0.3f);
    EXPECT_FALSE(head->ActiveSelf());
}

}  // namespace
}  // namespace Tavi
