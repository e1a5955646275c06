/*
 * Writes the clips that the video tests decode, and compares the pixels that come back. WriteClip
 * colours each frame through ColourOfFrame, and a test later asks for the same index and compares
 * with Near, whose tolerance allows for lossy codecs. TempFolder holds the files for as long as
 * its scope lasts.
 */
#include "TestClips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace Frosting::Test {

namespace {
// Neighbouring entries, the last and the first included, differ by far more than Near's default
// tolerance, so a skipped or repeated frame shows. Frame 6 has the colour of frame 0 again.
constexpr Rgba COLOURS[] = {
    {220, 30, 30, 255},  {30, 200, 40, 255}, {40, 40, 220, 255},
    {230, 220, 40, 255}, {30, 30, 30, 255},  {200, 60, 200, 255},
};
}

Rgba ColourOfFrame(int index) {
    return COLOURS[static_cast<std::size_t>(index) % std::size(COLOURS)];
}

void WriteClip(const std::filesystem::path& file, int frames, Engine::VideoCodec codec) {
    std::string error;
    auto writer = Engine::VideoWriter::Create(
        file,
        {.width = CLIP_WIDTH, .height = CLIP_HEIGHT, .framesPerSecond = CLIP_FPS, .codec = codec},
        error);
    // An ASSERT leaves only this function: the calling test is marked as failed but carries on.
    ASSERT_TRUE(writer) << error;
    Engine::VideoFrame frame;
    frame.Resize(CLIP_WIDTH, CLIP_HEIGHT);
    for (int i = 0; i < frames; ++i) {
        frame.Fill(ColourOfFrame(i));
        // Row 0 is the bottom of the picture, so the stripe covers rows 0 to 7.
        for (int y = 0; y < MARKER_ROWS; ++y)
            for (int x = 0; x < CLIP_WIDTH; ++x)
                frame.SetPixel(x, y, MARKER);
        ASSERT_TRUE(writer->WriteFrame(frame));
    }
    ASSERT_TRUE(writer->Finish());
    EXPECT_EQ(writer->FramesWritten(), frames);
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(int(a.r) - int(b.r)) <= tolerance &&
           std::abs(int(a.g) - int(b.g)) <= tolerance && std::abs(int(a.b) - int(b.b)) <= tolerance;
}

std::string Describe(const Rgba& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

TempFolder::TempFolder() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() /
            ("frosting-video-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace Frosting::Test
