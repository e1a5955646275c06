/*
 * Plays tones through audio sources and measures the mix that the loopback output renders into
 * memory. LoopbackTest owns a world, starts capturing in SetUp and moves time in fixed frames with
 * Run; TakeCapture then hands over the samples gathered since the last take and goes on capturing.
 * Times in a measured mix therefore count from the previous take, not from the start of the test.
 * Several tests throw one capture away so that the next holds only what came after a change.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestTools.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

constexpr float FRAME = 0.02f;

class LoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(audio.Output(), AudioOutput::Loopback) << "OpenAL Soft renders into memory";
        // The measuring helpers turn frames into seconds with RATE, so a mix at another rate would
        // give wrong times.
        ASSERT_EQ(audio.SampleRate(), RATE);
        audio.StartCapture();
    }

    // Without a clip the source can still play one-shots.
    AudioSource* Source(std::shared_ptr<AudioClip> clip = nullptr) {
        auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    void Run(double seconds) {
        // The small margin stops rounding from adding a frame: 0.02f lies just under 0.02, so
        // after ten frames t is still a little below 0.2 and a plain comparison would tick an
        // eleventh time.
        for (double t = 0; t < seconds - 1e-6; t += FRAME)
            world.Tick(FRAME);
    }

    // The world must be declared before the reference below, which is initialised from it.
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
};

struct PitchCase {
    float pitch;
    double heardSeconds;
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }
};

class PitchTest : public LoopbackTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PlayedClipSoundsForItsLengthOverThePitch) {
    AudioSource* source = Source(Tone(0.5f, 440.0f));
    source->SetPitch(GetParam().pitch);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The extra 0.2 s lets the clip end within the run, so the span measures the sound and not the
    // length of the capture.
    Run(GetParam().heardSeconds + 0.2);
    EXPECT_FALSE(source->IsPlaying());

    const std::vector<float> mix = audio.TakeCapture();
    const auto span = AudibleSpan(mix);
    ASSERT_TRUE(span) << "silence";
    EXPECT_NEAR(span->StartSeconds(), 0.0, 0.002);
    EXPECT_NEAR(span->Seconds(), GetParam().heardSeconds, 0.005);
    // The span alone would accept a gap in the middle; the mean level over the whole stretch shows
    // that the tone went on sounding.
    EXPECT_GT(Rms(mix, 0.0, GetParam().heardSeconds), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PitchTest,
                         testing::Values(PitchCase{1.0f, 0.5}, PitchCase{2.0f, 0.25},
                                         PitchCase{0.5f, 1.0}),
                         [](const auto& info) {
                             // Test names cannot hold a dot, so the pitch is multiplied by ten:
                             // 0.5 becomes Pitch5 and 2.0 becomes Pitch20.
                             return "Pitch" +
                                    std::to_string(static_cast<int>(info.param.pitch * 10));
                         });

TEST_F(LoopbackTest, StoppedSourceIsSilent) {
    AudioSource* source = Source(Tone(2.0f, 440.0f));
    source->Play();
    Run(0.3);
    ASSERT_GT(Rms(audio.TakeCapture(), 0.1, 0.3), 0.1f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Run(0.3);
    // OpenAL fades a stopped voice out over a few samples rather than clicking.
    EXPECT_LT(Peak(audio.TakeCapture(), 256), 1e-6f);
}

TEST_F(LoopbackTest, LoopingClipPlaysOnUntilLoopingIsTurnedOff) {
    AudioSource* source = Source(Tone(0.2f, 440.0f));
    source->SetLoop(true);
    source->Play();
    Run(1.0);
    EXPECT_TRUE(source->IsPlaying());
    // The last 0.2 s lie in the fifth pass of the clip, so there is sound only if it repeats.
    EXPECT_GT(Rms(audio.TakeCapture(), 0.8, 1.0), 0.1f);
    // The pass under way may finish, which takes at most 0.2 s of the 0.3 s run here.
    source->SetLoop(false);
    Run(0.3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(LoopbackTest, DelayedStartSoundsAfterTheDelay) {
    AudioSource* source = Source(Tone(0.2f, 440.0f));
    // 0.31 s is 15.5 frames, so the start falls inside a frame. The 2 ms tolerance below rules out
    // a start rounded to a whole 20 ms frame.
    source->PlayDelayed(0.31f);
    EXPECT_TRUE(source->IsPlaying());  // waiting counts
    Run(0.2);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.5);
    EXPECT_FALSE(source->IsPlaying());
    const auto span = AudibleSpan(audio.TakeCapture());
    ASSERT_TRUE(span);
    EXPECT_NEAR(span->StartSeconds(), 0.31, 0.002);
    EXPECT_NEAR(span->Seconds(), 0.2, 0.005);
}

TEST_F(LoopbackTest, OneShotsPlayOverTheClipAndFreeTheirVoices) {
    AudioSource* source = Source(Tone(1.0f, 440.0f, 0.3f));
    source->Play();
    Run(0.2);
    // Taken while the clip plays, so the three one-shots show up as exactly three more voices, and
    // as none once they have ended.
    const std::size_t voices = audio.VoiceCount();
    for (int i = 0; i < 3; ++i)
        source->PlayOneShot(Tone(0.2f, 660.0f + 110.0f * i, 0.2f));
    EXPECT_EQ(audio.VoiceCount(), voices + 3);
    Run(0.4);
    EXPECT_TRUE(source->IsPlaying());  // the clip itself went on
    EXPECT_EQ(audio.VoiceCount(), voices);
    const std::vector<float> mix = audio.TakeCapture();
    // The first window holds the clip and the one-shots, the second the clip alone. Mean powers of
    // tones at different pitches add up: 0.045 for the clip and 0.02 for each one-shot make 0.105,
    // so the level rises by the root of 0.105 / 0.045, about 1.53.
    EXPECT_GT(Rms(mix, 0.22, 0.38), 1.5f * Rms(mix, 0.45, 0.58));
    Run(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(LoopbackTest, StopSilencesOneShotsToo) {
    AudioSource* source = Source();
    source->PlayOneShot(Tone(1.0f, 440.0f));
    Run(0.1);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    audio.TakeCapture();
    Run(0.2);
    EXPECT_LT(Peak(audio.TakeCapture(), 256), 1e-6f);
}

TEST_F(LoopbackTest, VolumeAndMuteScaleTheMix) {
    AudioSource* source = Source(Tone(1.0f, 440.0f, 0.8f));
    source->Play();
    Run(0.2);
    // Each window leaves out the first 0.05 s, where a change of volume may still be settling.
    const float full = Rms(audio.TakeCapture(), 0.05, 0.2);
    source->SetVolume(0.25f);
    Run(0.2);
    EXPECT_NEAR(Rms(audio.TakeCapture(), 0.05, 0.2), full * 0.25f, full * 0.02f);
    source->SetMute(true);
    Run(0.2);
    EXPECT_LT(Rms(audio.TakeCapture(), 0.05, 0.2), 1e-4f);
}

TEST_F(LoopbackTest, DisabledSourceRefusesToPlayAndDisablingSilences) {
    LogCapture log;
    AudioSource* source = Source(Tone(1.0f, 440.0f));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "disabled audio source"), 1u);

    source->SetEnabled(true);
    source->Play();
    Run(0.1);
    // Hiding the object must silence the source with no call to Stop.
    source->GetSceneObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    audio.TakeCapture();
    Run(0.2);
    EXPECT_LT(Peak(audio.TakeCapture(), 256), 1e-6f);
}

TEST_F(LoopbackTest, PlayOnAwakePlaysWhenEnabled) {
    SceneObject* object = SceneObject::Create("speaker");
    // Inactive while the clip is set, so the source has something to play at the moment it becomes
    // enabled.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Tone(0.3f, 440.0f));
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(LoopbackTest, DestroyedSourceFallsSilentAndGivesBackItsVoice) {
    AudioSource* source = Source(Tone(1.0f, 440.0f));
    source->Play();
    source->PlayOneShot(Tone(1.0f, 550.0f));
    Run(0.1);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    Destroy(&source->GetSceneObject());
    // Destruction takes effect with the frame, so one tick is needed before both voices, clip and
    // one-shot, are given back.
    Run(0.02);
    EXPECT_EQ(audio.VoiceCount(), 0u);
    audio.TakeCapture();
    Run(0.2);
    EXPECT_LT(Peak(audio.TakeCapture(), 256), 1e-6f);
}

TEST_F(LoopbackTest, BadSettingsAreKeptInRange) {
    LogCapture log;
    AudioSource* source = Source(Tone(0.2f, 440.0f));
    source->SetPitch(-1.0f);
    EXPECT_GT(source->Pitch(), 0.0f);
    source->SetPitch(NAN);
    EXPECT_EQ(source->Pitch(), 1.0f);
    // One warning for the negative pitch and one for NaN, which falls back to normal speed.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    source->SetVolume(7.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    // A delay that is not a number must not hold the sound back for good: it has to be heard
    // within 0.1 s.
    source->PlayDelayed(NAN);
    Run(0.1);
    EXPECT_TRUE(AudibleSpan(audio.TakeCapture()));
}

TEST_F(LoopbackTest, SoundTimeIgnoresTheTimeScale) {
    // Game time stands still, yet the 0.2 s clip must end and the audio clock must move on by the
    // 0.4 s ticked.
    world.Clock().timeScale = 0.0f;
    AudioSource* source = Source(Tone(0.2f, 440.0f));
    source->Play();
    Run(0.4);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(audio.Clock(), 0.4, 1e-3);
}

}  // namespace
