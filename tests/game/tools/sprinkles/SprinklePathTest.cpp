// A sprinkle guide cut into sections by weight, and its preview strewing each section with
// the kinds it expects.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/geometry/Polyline.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/SprinklePath.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

namespace Tavi {
namespace {

class SprinklePathTest : public Testing::SprinklesWorld {};

// Both sets are made on the same surface with one piece per strew, so the number of pieces equals
// the number of strews.
TEST_F(SprinklePathTest, SectionsShareTheLineByWeightAndThePreviewStrewsTheirKinds) {
    CakeSurface* top = MakeSurface();
    Sprinkles* first = MakeSet(*top);
    Sprinkles* second = MakeSet(*top);
    Engine::SceneObject* object = Engine::SceneObject::Create("Guide");
    auto* guide = object->AddComponent<Testing::FixedPath>();
    guide->points = {{0, 0}, {4, 0}};

    SprinklePath path;
    path.path = guide;
    // The numbers are indices into the options passed to ShowPreview: 0 is the first set and 1 the
    // second, so only the second section uses both.
    path.sections = {SprinklesSection({0}), SprinklesSection({0, 1})};
    // Weights 1 and 3 share out a guide of length 4, so the first section runs from 0 to 1 and the
    // second from 1 to 4.
    path.sections[0].weight = 1;
    path.sections[1].weight = 3;
    path.Init(object->GetTransform());
    EXPECT_FLOAT_EQ(path.Poly()->Length(), 4);
    EXPECT_FLOAT_EQ(path.GetSection(0).Length(), 1);
    EXPECT_FLOAT_EQ(path.GetSection(1).Start().length, 1);
    EXPECT_FLOAT_EQ(path.GetSection(1).Finish().length, 4);

    const std::vector<Engine::Ref<Sprinkles>> options{first, second};
    path.ShowPreview(options);
    // The first kind strews at 0.4 and 0.8, then 1.2 ... 4.0; the second only 1.2 ... 4.0.
    EXPECT_EQ(Pieces(*first).size(), 10u);
    // Steps of 0.4 from 1.2 to 4.0 make 8 strews; the first set has the same 8 plus its 2 from the
    // opening section.
    EXPECT_EQ(Pieces(*second).size(), 8u);
    for (SprinkleObject* piece : Pieces(*second))
        EXPECT_GE(piece->GetTransform().LocalPosition().x, 1.2f - 1e-5f);
    for (SprinkleObject* piece : Pieces(*first))
        EXPECT_TRUE(piece->IsKinematic()) << "the preview places them";
}

}  // namespace
}  // namespace Tavi
