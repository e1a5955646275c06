/*
 * Checks that audio sources keep the same timing whichever output their world uses, and that
 * worlds do not share a mix. OutputChoice sets the process-wide default output, and a world's
 * AudioSystem takes it up, so the choice has to be made before the world. A sound device may or
 * may not open on the machine running the tests, so that case accepts either result.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestTools.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

/// Chooses the output for the worlds of one test and puts the default back afterwards.
class OutputChoice {
public:
    // The former default is read before it is replaced, so the destructor can put it back even
    // when a test returns early.
    explicit OutputChoice(AudioOutput output) : previous_(AudioSystem::DefaultOutput()) {
        AudioSystem::SetDefaultOutput(output);
    }
    ~OutputChoice() { AudioSystem::SetDefaultOutput(previous_); }

private:
    AudioOutput previous_;
};

struct OutputCase {
    std::string name;
    AudioOutput output;
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class AudioOutputTest : public testing::TestWithParam<OutputCase> {};

// Sources behave the same whether the mix is heard, rendered in memory or only timed.
TEST_P(AudioOutputTest, SourcesPlayForTheirClipsLengthOverThePitch) {
    // Declared before the world, so it is also destroyed after it and the default stays as chosen
    // for the world's whole life.
    OutputChoice choice(GetParam().output);
    World world;
    EXPECT_EQ(AudioSystem::Of(world).Output(), GetParam().output);
    auto* slow = SceneObject::Create("slow")->AddComponent<AudioSource>();
    auto* fast = SceneObject::Create("fast")->AddComponent<AudioSource>();
    for (AudioSource* source : {slow, fast}) {
        source->SetClip(Tone(0.3f, 440.0f));
        source->Play();
    }
    // Set after Play, so the new pitch must reach a sound already playing. The fast source then
    // lasts 0.3 / 2 = 0.15 s: it is over after the first ten ticks (0.2 s), the slow one only
    // after the next ten (0.4 s).
    fast->SetPitch(2.0f);
    for (int i = 0; i < 10; ++i)
        world.Tick(0.02f);
    EXPECT_TRUE(slow->IsPlaying());
    EXPECT_FALSE(fast->IsPlaying());
    for (int i = 0; i < 10; ++i)
        world.Tick(0.02f);
    EXPECT_FALSE(slow->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioOutputTest,
                         testing::Values(OutputCase{"Loopback", AudioOutput::Loopback},
                                         OutputCase{"Silent", AudioOutput::Silent}),
                         [](const auto& info) { return info.param.name; });

TEST(AudioOutputFallbackTest, ASoundDeviceThatDoesNotOpenMeansSilenceNotFailure) {
    OutputChoice choice(AudioOutput::Device);
    // Capturing starts before the world exists, so a warning given while the output is opened is
    // counted.
    LogCapture log;
    World world;
    AudioSystem& audio = AudioSystem::Of(world);
    if (audio.Output() == AudioOutput::Silent)
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "without sound"), 1u);
    else
        EXPECT_EQ(audio.Output(), AudioOutput::Device);
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.1f, 440.0f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    world.Tick(0.02f);
}

TEST(AudioOutputFallbackTest, WorldsKeepTheirOwnMix) {
    World first;
    AudioSystem& one = AudioSystem::Of(first);
    one.StartCapture();
    // Created while the first world is the current one, so the source belongs to it and must not
    // be heard in the second.
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(1.0f, 440.0f));
    source->Play();
    {
        World second;  // the newest world is the current one
        AudioSystem& two = AudioSystem::Of(second);
        two.StartCapture();
        second.Tick(0.1f);
        EXPECT_LT(Peak(two.TakeCapture()), 1e-6f);
    }
    // The second world is gone by now; the first must still play its tone.
    first.Tick(0.1f);
    EXPECT_GT(Peak(one.TakeCapture()), 0.1f);
}

}  // namespace
