#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestTools.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

class AudioClipTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("frosting-clips-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(AudioClipTest, LoadsAWavByResourcePathWithItsLength) {
    WriteWav(root / "Audio" / "beep.wav", 2, 22050, std::vector<std::int16_t>(2 * 11025, 100));
    const auto clip = AudioClip::Load(root, "Audio/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->ResourcePath(), "Audio/beep");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Samples()[7], 100);
    EXPECT_TRUE(AudioClip::Load(root, "Audio/beep.wav"));
}

TEST_F(AudioClipTest, MissingOrUnsafePathsGiveNothingQuietly) {
    LogCapture log;
    WriteWav(root / "secret.wav", 1, 8000, std::vector<std::int16_t>(80));
    EXPECT_FALSE(AudioClip::Load(root / "Audio", "missing"));
    EXPECT_FALSE(AudioClip::Load(root / "Audio", "../secret"));
    EXPECT_FALSE(AudioClip::Load(root, "/secret"));
    EXPECT_FALSE(AudioClip::Load(root, ""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AudioClipTest, UnreadableFilesWarnAndGiveNothing) {
    std::filesystem::create_directories(root / "Audio");
    std::ofstream(root / "Audio" / "noise.wav") << "RIFF but not really a sound";
    WriteWav(root / "Audio" / "surround.wav", 3, 8000, std::vector<std::int16_t>(300));
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(root, "Audio/noise"));
    EXPECT_FALSE(AudioClip::Load(root, "Audio/surround"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(AudioClipShapeTest, StereoSamplesAreWholeFrames) {
    const AudioClip clip("odd", 8000, 2, std::vector<std::int16_t>(9));
    EXPECT_EQ(clip.Samples().size(), 8u);
    EXPECT_EQ(clip.FrameCount(), 4u);
    EXPECT_FLOAT_EQ(clip.Length(), 0.0005f);
}

}  // namespace
