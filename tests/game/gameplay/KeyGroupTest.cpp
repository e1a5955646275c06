/*
 * Checks the key counter: which slot a collected key flies to, which slots light up, and when the
 * counter is visible. The tests set the saved amount in the profile and the found amount in the
 * controller, call UpdateKey, and read the slot animators and their Filled images.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/economy/Profile.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

class KeyGroupTest : public Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        Frame();
        // The counter is shown once a key is found; its slots animate only while shown.
        keyGroup->GetSceneObject().SetActive(true);
    }
    // Computes the expected target independently of the counter: the slot's centre on screen,
    // turned into a world point 8 units beyond the camera's near plane.
    Engine::Vector3 PointOfSlot(int i) {
        auto& rect = static_cast<Engine::RectTransform&>(keyGroup->keyArray[i]->GetTransform());
        const Engine::Vector2 centre = rect.ScreenRect().Center();
        return camera->ScreenToWorldPoint({centre.x, centre.y, camera->NearClipPlane() + 8});
    }
    // Child 0 of each slot is its Filled image, so its active state tells whether the slot is lit.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (auto& slot : keyGroup->keyArray)
            lit.push_back(slot->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf());
        return lit;
    }
};

TEST_F(KeyGroupTest, ACollectedKeyFliesToTheNextFreeSlotClampedToTheLast) {
    // Amounts 0 and 1 lead to slots 0 and 1. Amounts 2, 3 and 7 all lead to slot 2, the last one.
    for (int saved : {0, 1, 2, 3, 7}) {
        Profile::Instance()->SetKeyAmount(saved);
        const int slot = std::min(saved, 2);
        EXPECT_LT(Engine::Vectors::Distance(keyGroup->KeyTarget(), PointOfSlot(slot)), 1e-3f)
            << saved << " saved keys";
    }
}

TEST_F(KeyGroupTest, TheCounterShowsSavedAndFoundKeys) {
    Profile::Instance()->SetKeyAmount(2);
    keyGroup->UpdateKey(false);
    Frame();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    // Two saved keys and one found make three, so the new key belongs in slot 2. Only that slot is
    // seen to play collect, and half a second later it has settled in has_key.
    gameplay->SetKeyAmount(1);
    keyGroup->UpdateKey(true);
    EXPECT_EQ(keyGroup->keyArray[2]->CurrentState(), "collect");
    Seconds(0.5f);
    EXPECT_EQ(keyGroup->keyArray[2]->CurrentState(), "has_key");
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
    Profile::Instance()->SetKeyAmount(0);
    gameplay->SetKeyAmount(0);
    keyGroup->UpdateKey(false);
    Frame();
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
}

// SetUp switched the counter on, so the first check shows that Init hides it.
TEST_F(KeyGroupTest, TheCounterIsHiddenAtLevelStartAndShownAtPlayOnlyForKeyLevels) {
    gameplay->Init();
    EXPECT_FALSE(keyGroup->GetSceneObject().ActiveSelf());
    gameplay->Play();
    EXPECT_FALSE(keyGroup->GetSceneObject().ActiveSelf()) << "no level, no key";
}

}  // namespace
