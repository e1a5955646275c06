// The aiming ring of free sprinkle pouring: it fades in when shown, tightens and lights up over
// the wind-up and spins fast while pouring, and rests again once the finger lifts, even when
// it lifts before the wind-up is over.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/Pointer.h"
#include "game/services/Config.h"

using namespace Engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The colours are results of blending in floating point, so they are compared with a small
// tolerance in each channel.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
           std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

class PointerTest : public ::testing::Test {
protected:
    // The object is switched off while it is put together, so its fields are already filled in
    // when Appear wakes it.
    void SetUp() override {
        SceneObject* root = SceneObject::Create("Pointer");
        root->SetActive(false);
        auto spin = std::make_shared<AnimatorController>();
        // The two states carry no animation. Their names are enough, because the tests only ask
        // which state is current.
        spin->states = {{Tavi::Pointer::anim_normal, {}, 1}, {Tavi::Pointer::anim_fast, {}, 1}};
        auto* animator = root->AddComponent<Animator>();
        animator->SetController(spin);
        ring = SceneObject::Create("Ring", &root->GetTransform())->AddComponent<SpriteRenderer>();
        mark = SceneObject::Create("Mark", &root->GetTransform())->AddComponent<SpriteRenderer>();
        ring->SetColor({1, 1, 1, 0});
        mark->SetColor({1, 1, 1, 0});
        pointer = root->AddComponent<Tavi::Pointer>();
        pointer->border = ring;
        pointer->pointer = mark;
        pointer->animator = animator;
    }
    // The small margin absorbs rounding in the sum of frame times. Without it 0.55 seconds, which
    // is 33 frames, could turn into 34.
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-5f; t += FRAME)
            world.Tick(FRAME);
    }
    float RingScale() const { return ring->GetTransform().LocalScale().x; }
    std::string State() const { return pointer->animator->CurrentState(); }

    // The world has to exist before SetUp creates objects in it. The pointers below only refer to
    // those objects and do not own them.
    World world;
    Tavi::Pointer* pointer = nullptr;
    SpriteRenderer* ring = nullptr;
    SpriteRenderer* mark = nullptr;
};

// The ring takes its resting colour at once, while the mark starts nearly transparent and reaches
// full alpha after about half a second.
TEST_F(PointerTest, AppearsFadingInAndSpinningSlowly) {
    pointer->Appear();
    EXPECT_TRUE(pointer->GetSceneObject().ActiveSelf());
    EXPECT_EQ(State(), Tavi::Pointer::anim_normal);
    EXPECT_TRUE(Near(ring->Color(), pointer->borderColorDefault));
    EXPECT_LT(mark->Color().a, 0.1f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(mark->Color().a, 1);
    // Only x and y are taken from the given position. The depth of 5 is replaced by the fixed
    // local depth of -0.1.
    pointer->SetPosition({0.3f, -0.2f, 5});
    EXPECT_EQ(pointer->GetTransform().LocalPosition(), Vector3(0.3f, -0.2f, -0.1f));
    pointer->Disappear();
    EXPECT_FALSE(pointer->GetSceneObject().ActiveSelf());
}

// Halfway through the wind-up the scale lies strictly between its target and 1, so the ring
// tightens gradually and does not jump.
TEST_F(PointerTest, APressTightensAndLightsTheRingOverTheWindUp) {
    pointer->Appear();
    pointer->PreUse();
    EXPECT_EQ(State(), Tavi::Pointer::anim_fast);
    Seconds(Tavi::Config::SprinkleDelay() * 0.5f);
    EXPECT_GT(RingScale(), pointer->targetScale);
    EXPECT_LT(RingScale(), 1);
    // Two frames more than the second half are run, so rounding cannot leave the blend one step
    // short of its end.
    Seconds(Tavi::Config::SprinkleDelay() * 0.5f + 2 * FRAME);
    EXPECT_FLOAT_EQ(RingScale(), pointer->targetScale);
    EXPECT_TRUE(Near(ring->Color(), pointer->borderColorHighlight));
    // The fast spin goes on after the wind-up is over and ends only with Finish.
    EXPECT_EQ(State(), Tavi::Pointer::anim_fast);

    pointer->Finish();
    Seconds(Tavi::Config::SprinkleDelay() + 2 * FRAME);
    EXPECT_FLOAT_EQ(RingScale(), 1);
    EXPECT_TRUE(Near(ring->Color(), pointer->borderColorDefault));
    EXPECT_EQ(State(), Tavi::Pointer::anim_normal);
}

// The finger lifts at 40 percent of the wind-up. The wait that follows is longer than the rest of
// it, so a wind-up still running would pull the ring away from its resting scale and colour.
TEST_F(PointerTest, ALiftDuringTheWindUpStillEndsAtRest) {
    pointer->Appear();
    pointer->PreUse();
    Seconds(Tavi::Config::SprinkleDelay() * 0.4f);
    pointer->Finish();
    Seconds(Tavi::Config::SprinkleDelay() + 2 * FRAME);
    EXPECT_FLOAT_EQ(RingScale(), 1);
    EXPECT_TRUE(Near(ring->Color(), pointer->borderColorDefault));
    EXPECT_EQ(State(), Tavi::Pointer::anim_normal);
}

}  // namespace
