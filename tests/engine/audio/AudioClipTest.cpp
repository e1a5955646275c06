/*
 * Checks how audio clips are read from WAV files and what happens to files that cannot be used.
 * The fixture points the shared resource root at a temporary folder of its own and restores it
 * afterwards; the tests write small files there and load them by resource path or file path. A
 * refused file gives an empty pointer and one warning, which LogCapture counts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/serialize/Resources.h"
#include "tests/engine/audio/AudioTestTools.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

class AudioClipTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running in parallel out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("frosting-clips-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        RegisterAudioComponents();
        // Kept before the root is changed, because TearDown needs it to leave later tests with the
        // root they expect.
        previousRoot = Resources::Root();
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }

    static std::shared_ptr<AudioClip> Load(std::string_view path) {
        return Resources::Load<AudioClip>(path);
    }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};

TEST_F(AudioClipTest, LoadsAWavByResourcePathWithItsLength) {
    // Samples are counted per channel: 2 x 11025 values make 11025 stereo frames, which last 0.5 s
    // at 22050 Hz.
    WriteWav(root / "Audio" / "beep.wav", 2, 22050, std::vector<std::int16_t>(2 * 11025, 100));
    const auto clip = Load("Audio/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->ResourcePath(), "Audio/beep");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Samples()[7], 100);
    EXPECT_TRUE(Load("Audio/beep.wav"));
}

TEST_F(AudioClipTest, MissingOrUnsafePathsGiveNothingWithAWarningEach) {
    WriteWav(root / "secret.wav", 1, 8000, std::vector<std::int16_t>(80));
    // The root moves one level down, so secret.wav now lies outside it, where "../secret" points.
    Resources::SetRoot(root / "Audio");
    LogCapture log;
    for (const char* path : {"missing", "../secret", "/secret", ""})
        EXPECT_FALSE(Load(path)) << path;
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
}

TEST_F(AudioClipTest, UnreadableFilesWarnAndGiveNothing) {
    std::filesystem::create_directories(root / "Audio");
    std::ofstream(root / "Audio" / "noise.wav") << "RIFF but not really a sound";
    // A well-formed file of 100 frames, refused for its three channels.
    WriteWav(root / "Audio" / "surround.wav", 3, 8000, std::vector<std::int16_t>(300));
    LogCapture log;
    EXPECT_FALSE(Load("Audio/noise"));
    EXPECT_FALSE(Load("Audio/surround"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AudioClipTest, AFifoOrAFolderIsRefusedWithoutWaiting) {
    std::filesystem::create_directories(root / "Audio" / "folder.wav");
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be checked first or the test would hang.
    ASSERT_EQ(::mkfifo((root / "Audio" / "fifo.wav").c_str(), 0600), 0);
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile(root / "Audio" / "fifo.wav"));
    EXPECT_FALSE(AudioClip::LoadFile(root / "Audio" / "folder.wav"));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "is not a regular file"), 2u);
}

TEST(AudioClipShapeTest, StereoSamplesAreWholeFrames) {
    // The ninth sample has no partner and is dropped, leaving 4 frames, or 4 / 8000 = 0.0005 s.
    const AudioClip clip("odd", 8000, 2, std::vector<std::int16_t>(9));
    EXPECT_EQ(clip.Samples().size(), 8u);
    EXPECT_EQ(clip.FrameCount(), 4u);
    EXPECT_FLOAT_EQ(clip.Length(), 0.0005f);
}

}  // namespace
