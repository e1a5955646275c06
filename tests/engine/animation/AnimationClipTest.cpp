/*
 * Checks how animation clips are read from JSON, evaluated at a given time and written back.
 * Single tracks are evaluated directly for blending and easing, while a whole clip is sampled onto
 * a small tree of objects whose transforms and active flags are then inspected. Sampling needs no
 * ticking clock: each call names its time, and the pose follows from that. The remaining tests
 * cover names the reader doesn't know and a round trip through text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

// One time to evaluate and the x value expected there. GoogleTest finds PrintTo through the type
// and prints the name instead of raw bytes.
struct SampleCase {
    std::string name;
    std::string ease;
    float time;
    float expected;
    friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class TrackSampleTest : public testing::TestWithParam<SampleCase> {};

// The keys run from 0 at 1 s to 10 at 2 s, so 1.5 s is half way: Linear gives 5, OutQuad 1 - 0.5 *
// 0.5 = 0.75 and so 7.5, InQuad 0.25 and so 2.5. Only the later key names an ease, and it shapes
// the stretch leading up to it.
TEST_P(TrackSampleTest, BlendsBetweenKeysWithTheLaterKeysEase) {
    const SampleCase& c = GetParam();
    // The later key is written first on purpose: the results hold only if the order in the file
    // doesn't matter.
    const auto clip = FromJson<AnimationClip>(
        R"({"tracks": [{"property": "localScale", "keys": [
            {"time": 2, "value": [10, 10, 10], "ease": ")" +
        c.ease + R"("}, {"time": 1, "value": [0, 0, 0]}]}]})");
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_NEAR(clip->tracks[0].Evaluate(c.time).x, c.expected, 1e-4f);
    // The JSON gives no "length", so the time of the last key counts.
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
}

// Outside the keys the nearest value holds: 0 before the first, 10 after the last. The last
// argument turns each case's name into the test's name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Keys, TrackSampleTest,
                         testing::Values(SampleCase{"BeforeTheFirstKey", "Linear", 0.0f, 0.0f},
                                         SampleCase{"LinearHalfway", "Linear", 1.5f, 5.0f},
                                         SampleCase{"OutQuadHalfway", "OutQuad", 1.5f, 7.5f},
                                         SampleCase{"InQuadHalfway", "InQuad", 1.5f, 2.5f},
                                         SampleCase{"AtTheLastKey", "OutBack", 2.0f, 10.0f},
                                         SampleCase{"AfterTheLastKey", "Linear", 9.0f, 10.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(AnimationClipTest, SamplesEveryPropertyOfItsTargets) {
    World world;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* arm = SceneObject::Create("arm", &root->GetTransform());
    SceneObject* hand = SceneObject::Create("hand", &arm->GetTransform());
    // Paths are relative to the sampled object, and a track without one moves that object itself.
    // No child is called "nobody", so that track must be passed over without disturbing the
    // others.
    const auto clip = FromJson<AnimationClip>(R"({"tracks": [
        {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                {"time": 1, "value": [2, 0, 0]}]},
        {"path": "arm", "property": "localEulerAngles",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 720]}]},
        {"path": "arm/hand", "property": "localScale",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
        {"path": "arm/hand", "property": "active",
         "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 0.75, "value": [0, 0, 0]}]},
        {"path": "nobody", "property": "localScale", "keys": [{"time": 0, "value": [5, 5, 5]}]}
    ]})");
    clip->Sample(root->GetTransform(), 0.5f);
    EXPECT_NEAR(root->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    // 360 degrees at half time: a whole turn, not the short way to 720.
    EXPECT_NEAR(Quaternions::Angle(arm->GetTransform().LocalRotation(), Quaternions::Identity()),
                0.0f, 0.05f);
    // Goes back in time from 0.5 to 0.25. A quarter of 720 degrees is 180, and the scale is 1 + 2
    // * 0.25 = 1.5.
    clip->Sample(root->GetTransform(), 0.25f);
    EXPECT_NEAR(Quaternions::Angle(arm->GetTransform().LocalRotation(),
                                   Quaternions::AngleAxis(180.0f, Vectors::Forward)),
                0.0f, 0.05f);
    EXPECT_NEAR(hand->GetTransform().LocalScale().x, 1.5f, 1e-5f);
    EXPECT_TRUE(hand->ActiveSelf());
    // 0.8 is past the key at 0.75 that switches the hand off; the sample at 0.25 was before it.
    clip->Sample(root->GetTransform(), 0.8f);
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST(AnimationClipTest, UnknownNamesWarnAndFallBack) {
    // Must exist before the clip is read, since the warnings come up during reading.
    LogCapture log;
    const auto clip = FromJson<AnimationClip>(R"({"tracks": [{"property": "colour", "keys": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1], "ease": "Wobbly"}]}]})");
    // One warning for "colour" and one for "Wobbly". Reading still succeeds, as FromJson itself
    // expects.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(clip->tracks[0].property, AnimatedProperty::LocalPosition);
    EXPECT_EQ(clip->tracks[0].keys[1].ease, Ease::Linear);
}

TEST(AnimationClipTest, WrittenClipsReadBackTheSame) {
    // The values differ from the fallbacks, so a lost field would show: the only key is at 0.5 s,
    // which means a length of 3 can only come from the written "length".
    auto clip = FromJson<AnimationClip>(R"({"loop": true, "length": 3, "tracks": [
        {"path": "a", "property": "localEulerAngles",
         "keys": [{"time": 0.5, "value": [1, 2, 3], "ease": "InOutBack"}]}]})");
    const std::string text = JsonRecord::Write(*clip);
    const auto again = FromJson<AnimationClip>(text);
    EXPECT_TRUE(again->loop);
    EXPECT_FLOAT_EQ(again->Length(), 3.0f);
    EXPECT_EQ(again->tracks[0].path, "a");
    EXPECT_EQ(again->tracks[0].property, AnimatedProperty::LocalEulerAngles);
    EXPECT_EQ(again->tracks[0].keys[0].ease, Ease::InOutBack);
    EXPECT_EQ(again->tracks[0].keys[0].value, Vector3(1, 2, 3));
}

}  // namespace
