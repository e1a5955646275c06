/*
 * Checks that clips attached to scene objects start, stop, loop and report their end at the right
 * moments. A test builds a rig, gives it a component and a clip made from JSON text, then moves
 * time on with Run and looks at IsPlaying, the icon's height or a completion count. The run times
 * fall clearly before or after a clip's end, so no check hangs on one exact frame. The last test
 * goes through templates and files on disk instead, so it swaps the shared resource root and cache
 * and puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BurstAnimation.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

class ClipComponentsTest : public AnimationTest {};

/// Plays its object's clip when started and removes the object once the clip has played.
class OneShotEffect : public Behaviour {
public:
    void Start() override { GetComponent<LegacyAnimation>()->Play(); }
    void Update() override {
        // Polls for the end instead of being told of it. Destroying comes last, because it removes
        // the object that owns this component.
        if (!GetComponent<LegacyAnimation>()->IsPlaying())
            DestroyImmediate(&GetSceneObject());
    }
};

TEST_F(ClipComponentsTest, LegacyClipPlaysOnceAndSaysWhenItHasStopped) {
    SceneObject* rig = Rig();
    auto* animation = rig->AddComponent<LegacyAnimation>();
    // Switched off before the clip is set, so that the explicit Play below is what starts it and
    // the first IsPlaying check can be false.
    animation->SetPlayAutomatically(false);
    animation->SetClip(FromJson<AnimationClip>(RiseJson(0.4f)));
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying());
    // Half of the 0.4 s clip, so the icon should be about halfway up.
    Run(0.2);
    EXPECT_NEAR(IconHeight(rig), 0.5f, 0.06f);
    // At 0.5 s in total the clip is over, and the icon must rest at its final height rather than
    // jump back.
    Run(0.3);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(IconHeight(rig), 1.0f);
}

TEST_F(ClipComponentsTest, OneShotEffectGoesAwayAfterItsClip) {
    SceneObject* rig = Rig("effect");
    auto* animation = rig->AddComponent<LegacyAnimation>();
    animation->SetPlayAutomatically(false);
    animation->SetClip(FromJson<AnimationClip>(RiseJson(0.3f)));
    rig->AddComponent<OneShotEffect>();
    // The Ref turns false once the object is destroyed, while the raw pointer could not be tested.
    // With a 0.3 s clip the effect is there at 0.2 s and gone by 0.4 s.
    const Ref<SceneObject> effect(rig);
    Run(0.2);
    EXPECT_TRUE(effect);
    Run(0.2);
    EXPECT_FALSE(effect);
}

TEST_F(ClipComponentsTest, LoopingLegacyClipPlaysOnByName) {
    SceneObject* rig = Rig();
    auto* animation = rig->AddComponent<LegacyAnimation>();
    auto spin = FromJson<AnimationClip>(RiseJson(0.2f, true));
    // Play finds the clip by the last part of this path, "Spin".
    spin->SetResourcePath("Animations/Spin");
    animation->AddClip(spin);
    LogCapture log;
    EXPECT_FALSE(animation->Play("Wobble"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(animation->Play("Spin"));
    // Five lengths of the 0.2 s clip, so it can only be playing still if it loops.
    Run(1.0);
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(ClipComponentsTest, BurstPlaysWhenShownAndReportsItsEndOnce) {
    SceneObject* burst = Rig("burst");
    // Hidden before the component is added, so that showing it later is what starts the clip.
    burst->SetActive(false);
    auto* animation = burst->AddComponent<BurstAnimation>();
    animation->SetClip(FromJson<AnimationClip>(RiseJson(0.3f, true)));  // played once anyway
    int completions = 0;
    animation->OnComplete([&] {
        ++completions;
        burst->SetActive(false);  // as the result screen hides a finished burst
    });
    burst->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying());
    Run(0.2);
    EXPECT_EQ(completions, 0);
    Run(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(burst->ActiveSelf());
    // Further time with the burst hidden must not bring a second completion.
    Run(0.5);
    EXPECT_EQ(completions, 1);

    burst->SetActive(true);  // shown again, it plays again
    Run(0.2);
    burst->SetActive(false);  // cut short: no completion
    Run(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(ClipComponentsTest, BurstDestroyedWhilePlayingEndsQuietly) {
    SceneObject* burst = Rig("burst");
    auto* animation = burst->AddComponent<BurstAnimation>();
    animation->SetClip(FromJson<AnimationClip>(RiseJson(0.3f)));
    int completions = 0;
    animation->OnComplete([&] { ++completions; });
    animation->Play();
    // Destroyed 0.1 s into a 0.3 s clip. The 0.5 s that follow run past the point where the clip
    // would have ended, so a late callback would show in the count.
    Run(0.1);
    Destroy(burst);
    Run(0.5);
    EXPECT_EQ(completions, 0);
}

TEST_F(ClipComponentsTest, ComponentsAndClipsLoadFromFiles) {
    const Testing::TempFolder scratch;
    const auto& root = scratch.Path();
    std::filesystem::create_directories(root / "Animations");
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before it is loaded.
    std::ofstream(root / "Animations" / "Rise.json") << RiseJson(0.3f);
    std::ofstream(root / "Animations" / "Slot.json") << R"({"states": [
        {"name": "idle", "clip": {"loop": true, "tracks": []}}]})";
    const auto previousRoot = Resources::Root();
    Resources::SetRoot(root);
    // The cache is emptied with each change of root, so that nothing loaded under one root answers
    // for the other.
    Resources::ClearCache();
    RegisterAnimationComponents();
    LogCapture log;
    const auto rig = Template::Parse(R"({"name": "Rig", "children": [{"name": "Icon"}],
      "components": [
        {"type": "Engine.LegacyAnimation", "fields": {"clip": "Animations/Rise"}},
        {"type": "Engine.Animator", "fields": {"controller": "Animations/Slot"}},
        {"type": "Engine.BurstAnimation", "fields": {"clip": "Animations/Rise", "playOnEnable": false}}
      ]})",
                                     "Rig.json");
    SceneObject* object = Instantiate(rig);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->GetComponent<LegacyAnimation>()->IsPlaying());  // plays automatically
    EXPECT_EQ(object->GetComponent<Animator>()->CurrentState(), "idle");
    EXPECT_FALSE(object->GetComponent<BurstAnimation>()->IsPlaying());
    Run(0.4);
    EXPECT_FLOAT_EQ(IconHeight(object), 1.0f);

    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
}

}  // namespace
