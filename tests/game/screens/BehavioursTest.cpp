/*
 * Runs the small animated screen components in a bare world and checks their poses after known
 * stretches of time. The base fixture owns the world and one object; a test either adds components
 * to that object or has a fresh one built inside a lifecycle batch. Time moves only when a test
 * ticks the world in frames of 0.02 seconds, so each timed expectation is a point on a motion's
 * timeline. A second fixture builds on the first and turns the same object into a round row with
 * all its parts.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/CustomToggle.h"
#include "game/screens/PatrolBehavior.h"
#include "game/screens/Rotate.h"
#include "game/screens/RotateBehavior.h"
#include "game/screens/RotateX.h"
#include "game/screens/RoundItemView.h"
#include "game/screens/TextAnimation.h"
#include "game/screens/TikTokBehavior.h"
#include "game/screens/eff_Jump.h"

namespace {

using Engine::Vector3;

class BehavioursTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;

    // Rounds to the nearest whole frame instead of cutting off: a float division such as 0.2 /
    // 0.02 may land just below 10, and truncation would then drop a frame.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i)
            world.Tick(FRAME);
    }
    /// A new object placed as given with T on it, its fields set before it wakes, as a
    /// scene file builds it.
    template <class T, class Setup>
    T* Build(Setup setup, const Vector3& position = Vector3(0),
             const Vector3& angles = Vector3(0)) {
        // Without the batch the component could wake inside AddComponent, before setup has run,
        // and start from its default field values.
        world.BeginLifecycleBatch();
        // Replaces the fixture's own object, so that tests go on reading the new one through
        // `object`. The first one stays in the world.
        object = Engine::SceneObject::Create("built");
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalEulerAngles(angles);
        T* component = object->AddComponent<T>();
        setup(*component);
        world.EndLifecycleBatch();
        return component;
    }
    static float AngleZ(const Engine::SceneObject& object) {
        return object.GetTransform().LocalEulerAngles().z;
    }

    Engine::World world;
    // Declared after world because members are initialised in that order, and the object has to be
    // created while the world exists.
    Engine::SceneObject* object = Engine::SceneObject::Create("thing");
};

TEST_F(BehavioursTest, RotateAddsItsSpeedTimesTheSmoothedFrameTime) {
    object->AddComponent<Tavi::Rotate>()->speed = {0, 0, 30};
    Seconds(1.0f);
    // 30 degrees a second for one second. The margin of a whole degree leaves room for the
    // smoothed frame time, which need not equal the ticked one.
    EXPECT_NEAR(AngleZ(*object), 30.0f, 1.0f);
}

// 350 degrees plus 100 a second for 0.2 seconds makes 370, which wraps to 10. The y angle of 40
// set beforehand has to vanish, since the component writes the whole rotation and not just x.
TEST_F(BehavioursTest, RotateXWrapsItsAngleAndKeepsTheOtherAxesAtZero) {
    auto* spin = object->AddComponent<Tavi::RotateX>();
    spin->speed = 100.0f;
    spin->angle = 350.0f;
    object->GetTransform().SetLocalEulerAngles({0, 40, 0});
    Seconds(0.2f);
    EXPECT_NEAR(spin->angle, 10.0f, 1.0f);
    const Vector3 angles = object->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1.0f);
    EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
}

// The turn runs at 180 degrees a second, so 2.5 seconds make 450 degrees, read back as 90. A turn
// that stopped at 360 would read 0 instead. The initial z of 77 gives way to `from`, while the x
// tilt of 20 is kept.
TEST_F(BehavioursTest, RotateBehaviorKeepsTurningPastAFullTurn) {
    Build<Tavi::RotateBehavior>([](Tavi::RotateBehavior& r) { r.from = 0; }, Vector3(0),
                                {20, 0, 77});
    EXPECT_NEAR(AngleZ(*object), 0.0f, 1e-3f) << "z starts at `from`";
    Seconds(1.0f);
    EXPECT_NEAR(AngleZ(*object), 180.0f, 5.0f);
    Seconds(1.5f);  // into the second turn: 450 degrees
    EXPECT_NEAR(AngleZ(*object), 90.0f, 5.0f);
    EXPECT_NEAR(object->GetTransform().LocalEulerAngles().x, 20.0f, 0.5f);
}

// The z of the destination is replaced by the object's own on waking, here -9 by 5, so the patrol
// never leaves its plane. One leg takes two seconds: the far end is reached at 2 and the start
// again at 4.
TEST_F(BehavioursTest, PatrolBehaviorStaysInItsPlaneAndComesBack) {
    auto* patrol = Build<Tavi::PatrolBehavior>(
        [](Tavi::PatrolBehavior& p) {
            p.Destination = {4, 2, -9};
        },
        {0, 0, 5});
    EXPECT_EQ(patrol->Destination.z, 5.0f);
    Seconds(2.0f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 4.0f, 0.05f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().z, 5.0f, 1e-4f);
    Seconds(2.0f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 0.0f, 0.05f);
}

TEST_F(BehavioursTest, TikTokJumpsOneSegmentAfterEachPause) {
    Build<Tavi::TikTokBehavior>([](Tavi::TikTokBehavior&) {});
    Seconds(0.45f);
    EXPECT_NEAR(AngleZ(*object), 0.0f, 0.5f) << "still in the first pause";
    Seconds(0.4f);  // 0.5 s pause + 0.3 s jump
    EXPECT_NEAR(AngleZ(*object), 90.0f, 1.0f);
    Seconds(0.8f);
    EXPECT_NEAR(AngleZ(*object), 180.0f, 1.0f);
}

TEST_F(BehavioursTest, EndlessTweensDieWithTheirObject) {
    Build<Tavi::RotateBehavior>([](Tavi::RotateBehavior&) {});
    object->AddComponent<Tavi::TikTokBehavior>();
    object->AddComponent<Tavi::TextAnimation>();
    Seconds(0.1f);
    // Each of the three components keeps at least one tween running. None of them ends by itself,
    // so the later count of zero can only come from the object's removal.
    EXPECT_GE(Engine::TweenManager::Of(world).ActiveCount(), 3u);
    Engine::Destroy(object);
    Seconds(0.1f);
    EXPECT_EQ(Engine::TweenManager::Of(world).ActiveCount(), 0u);
}

// A second enable must not start a second tween beside the first, hence the exact count of 1. One
// breath lasts a second: scale 1.02 at the half, back to 1 at the end.
TEST_F(BehavioursTest, TextAnimationBreathesOnceHoweverOftenItIsEnabled) {
    auto* breathing = object->AddComponent<Tavi::TextAnimation>();
    breathing->SetEnabled(false);
    breathing->SetEnabled(true);
    Seconds(0.5f);
    EXPECT_EQ(Engine::TweenManager::Of(world).ActiveCount(), 1u);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.02f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(BehavioursTest, CustomToggleShowsOneOfItsTwoPictures) {
    auto* toggle = object->AddComponent<Tavi::CustomToggle>();
    toggle->on = Engine::SceneObject::Create("on", &object->GetTransform());
    toggle->off = Engine::SceneObject::Create("off", &object->GetTransform());
    // Going false, true, false makes each picture both appear and disappear again.
    for (bool enabled : {false, true, false}) {
        toggle->Set(enabled);
        EXPECT_EQ(toggle->on->ActiveSelf(), enabled);
        EXPECT_EQ(toggle->off->ActiveSelf(), !enabled);
    }
}

class RoundItemViewTest : public BehavioursTest {
protected:
    // SetDefault comes last because it writes to the parts assigned above it: it sets the name and
    // empties the frame and the line.
    void SetUp() override {
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::Canvas>();
        view = object->AddComponent<Tavi::RoundItemView>();
        view->nameText = Part("name")->AddComponent<Engine::Text>();
        view->frameRT = Part("frame")->AddComponent<Engine::RectTransform>();
        view->checkRT = Part("check")->AddComponent<Engine::RectTransform>();
        view->checkOn = Part("on");
        view->checkOff = Part("off");
        view->winObject = Part("win");
        view->loseObject = Part("lose");
        view->lineImage = Part("line")->AddComponent<Engine::Image>();
        view->nextObject = Part("next")->AddComponent<Engine::Image>();
        view->SetDefault("Round 2");
    }
    Engine::SceneObject* Part(const char* name) {
        Engine::SceneObject* part = Engine::SceneObject::Create(name, &object->GetTransform());
        part->AddComponent<Engine::RectTransform>();
        return part;
    }
    Tavi::RoundItemView* view = nullptr;
};

// The effects follow one another: frame and line are done by 0.8 seconds, the name reads WIN by
// 1.8, and by 2.2 the text has grown to 1.15.
TEST_F(RoundItemViewTest, AWinWithAnimationGrowsTheFrameFillsTheLineAndTypesWin) {
    EXPECT_EQ(view->nameText->GetText(), "Round 2");
    EXPECT_EQ(view->frameRT->LocalScale().x, 0.0f);
    EXPECT_EQ(view->lineImage->FillAmount(), 0.0f);
    view->Win(true);
    EXPECT_TRUE(view->checkOn->ActiveSelf() && view->winObject->ActiveSelf());
    EXPECT_FALSE(view->checkOff->ActiveSelf() || view->loseObject->ActiveSelf() ||
                 view->nextObject->GetSceneObject().ActiveSelf());
    Seconds(0.8f);
    EXPECT_NEAR(view->frameRT->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(view->lineImage->FillAmount(), 1.0f, 1e-3f);
    Seconds(1.0f);
    EXPECT_EQ(view->nameText->GetText(), "WIN");
    Seconds(0.4f);
    EXPECT_NEAR(view->nameText->GetTransform().LocalScale().x, 1.15f, 1e-3f);
}

// The line is checked after the full two seconds, so a fill that merely started late would be
// noticed too.
TEST_F(RoundItemViewTest, ALossLeavesTheLineEmptyAndTypesFail) {
    view->Lose(true);
    EXPECT_TRUE(view->checkOff->ActiveSelf() && view->loseObject->ActiveSelf());
    EXPECT_FALSE(view->checkOn->ActiveSelf() || view->winObject->ActiveSelf());
    Seconds(2.0f);
    EXPECT_EQ(view->nameText->GetText(), "FAIL");
    EXPECT_EQ(view->lineImage->FillAmount(), 0.0f);
}

// Only the line jumps to its final state. The frame stays at scale 0 and the name stays as
// SetDefault left it, even two seconds later.
TEST_F(RoundItemViewTest, WithoutAnimationTheRowIsSetAtOnce) {
    view->Win(false);
    EXPECT_EQ(view->lineImage->FillAmount(), 1.0f);
    Seconds(2.0f);
    EXPECT_EQ(view->nameText->GetText(), "Round 2") << "no typing without the animation";
    EXPECT_EQ(view->frameRT->LocalScale().x, 0.0f);
}

TEST_F(RoundItemViewTest, TheNextRoundFadesItsMarkerInOverAFullFrame) {
    // Starting from a won row shows that SetNext also clears what Win turned on, including the
    // filled line.
    view->Win(false);
    view->SetNext();
    EXPECT_FALSE(view->checkOn->ActiveSelf() || view->winObject->ActiveSelf() ||
                 view->loseObject->ActiveSelf());
    EXPECT_TRUE(view->nextObject->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view->lineImage->FillAmount(), 0.0f);
    EXPECT_EQ(view->frameRT->LocalScale().x, 1.0f);
    EXPECT_EQ(view->nextObject->GetColor().a, 0.0f);
    Seconds(0.4f);
    EXPECT_NEAR(view->nextObject->GetColor().a, 1.0f, 1e-3f);
    // Only alpha is animated; the colour itself must come through the fade unchanged.
    EXPECT_EQ(view->nextObject->GetColor().r, 1.0f);
}

}  // namespace

namespace {

TEST_F(BehavioursTest, AJumpEffectPlaysItsClipOnceThenGoes) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    Engine::AnimationTrack track;
    track.property = Engine::AnimatedProperty::LocalPosition;
    // Up one unit and down again in half a second, so the height near 0.25 seconds tells whether
    // the clip is really playing.
    track.keys = {{0.0f, Vector3(0)}, {0.25f, {0, 1, 0}}, {0.5f, Vector3(0)}};
    clip->tracks = {track};
    world.BeginLifecycleBatch();
    object = Engine::SceneObject::Create("jump");
    auto* animation = object->AddComponent<Engine::LegacyAnimation>();
    animation->SetClip(clip);
    // With automatic play off, the clip moves only if eff_Jump starts it.
    animation->SetPlayAutomatically(false);
    object->AddComponent<Tavi::eff_Jump>();
    world.EndLifecycleBatch();
    // The effect destroys its own object, which would leave the plain pointer dangling. The Ref
    // turns false instead and can be tested after the removal.
    const Engine::Ref<Engine::SceneObject> effect(object);
    Seconds(0.24f);
    ASSERT_TRUE(effect);
    EXPECT_NEAR(effect->GetTransform().LocalPosition().y, 1.0f, 0.1f);
    Seconds(0.4f);
    EXPECT_FALSE(effect) << "removed once the clip has stopped";
}

}  // namespace
