// A key lying on the guide line is collected only by the pastry bag while it pipes: it flies
// to the key counter, lights the next slot and counts for the level and for good.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/framework/Layers.h"
#include "game/gameplay/Key.h"
#include "game/tools/piping/PastryBag.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

// Puts a bag and a key of its own into the rig and makes the controller refer to this bag in place
// of the one the rig built.
class KeyTest : public ::Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        Engine::SceneObject* bagObject = Engine::SceneObject::Create("Bag");
        bagObject->SetLayer(Layers::Pastry);
        bagObject->GetTransform().SetPosition({-3, 0, 0});
        // Kinematic and without gravity, so the bag moves only when a test translates it.
        auto* body = bagObject->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        bagObject->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
        bag = bagObject->AddComponent<PastryBag>();
        tip = Engine::SceneObject::Create("Tip", &bagObject->GetTransform());
        // The tip's active state is what separates the two tests: inactive for a bag that merely
        // moves, active for one that pipes.
        tip->SetActive(false);
        ::Testing::FieldWriter().Ref("tip", tip).Into(*bag);
        ::Testing::FieldWriter().Ref("pastryBag", bag).Into(*gameplay);

        Engine::SceneObject* keyObject = Engine::SceneObject::Create("Key");
        keyObject->SetLayer(Layers::Background);
        auto* box = keyObject->AddComponent<Engine::BoxCollider>();
        // A trigger reports contact without pushing the bag aside. The key stays at the origin, in
        // the middle of the bag's path.
        box->SetIsTrigger(true);
        box->SetSize(Engine::Vector3(0.5f));
        key = keyObject->AddComponent<Key>();
        Frame();
        // Hidden after the first frame, so a counter seen later must have been shown by the
        // collection.
        keyGroup->GetSceneObject().SetActive(false);
    }

    // Sixty steps of 0.1 carry the bag 6 units, from x = -3 to x = 3, across the key. A step is
    // much shorter than the key's 0.5 wide box, so the bag cannot jump over it between frames.
    void SweepBagOverTheKey() {
        for (int i = 0; i < 60; ++i) {
            bag->GetTransform().Translate({0.1f, 0, 0}, Engine::Space::World);
            Frame();
        }
    }

    PastryBag* bag = nullptr;
    Engine::SceneObject* tip = nullptr;
    Key* key = nullptr;
};

TEST_F(KeyTest, ABagThatIsOnlyMovingLeavesTheKeyWhereItIs) {
    SweepBagOverTheKey();
    EXPECT_FALSE(key->Collected());
    EXPECT_EQ(gameplay->KeyAmount(), 0);
    EXPECT_FALSE(keyGroup->GetSceneObject().ActiveSelf());
}

TEST_F(KeyTest, APipingBagCollectsItAndItFliesToTheCounter) {
    // One key is already saved, so the collected one heads for slot 1, while the level's own count
    // still starts at zero.
    Profile::Instance()->SetKeyAmount(1);
    // The lifetime count is compared with its value before the sweep, so the test does not depend
    // on what it was at the start.
    const int lifetime = Statistics::Instance()->KeyCount();
    tip->SetActive(true);
    SweepBagOverTheKey();
    ASSERT_TRUE(key->Collected());
    EXPECT_EQ(gameplay->KeyAmount(), 1);
    EXPECT_TRUE(keyGroup->GetSceneObject().ActiveSelf()) << "the counter shows up";
    Seconds(1.5f);
    // The key comes to rest one unit below the slot's point, so that unit is added back before the
    // distance is measured.
    EXPECT_LT(Engine::Vectors::Distance(key->GetTransform().Position() + Engine::Vector3(0, 1, 0),
                                        keyGroup->KeyTarget()),
              0.5f)
        << "it landed below the slot it was heading for";
    EXPECT_EQ(keyGroup->keyArray[1]->CurrentState(), "has_key") << "slot 1 lit with a pop";
    EXPECT_EQ(Statistics::Instance()->KeyCount(), lifetime + 1);
}

}  // namespace
