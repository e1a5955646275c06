/*
 * Decodes clips that the tests have just written and compares every picture with the colour it was
 * made from, for several containers and codecs. The other tests check that the FFmpeg libraries
 * are loaded only on demand and that the decoder turns away what is not a playable video. The
 * parameterised test takes a file name and codec from Container, writes the clip, reads it to the
 * end and rewinds it. Each test keeps its files in its own TempFolder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "TestClips.h"
#include "engine/video/VideoDecoder.h"
#include "tests/support/LoadedLibraries.h"

namespace {

using namespace Frosting::Test;
using Engine::VideoCodec;
using Engine::VideoDecoder;
using Engine::VideoFrame;

struct Container {
    // Used as the file name, and its extension is what selects the container: WriteClip passes on
    // only the path and the codec.
    const char* name;
    VideoCodec codec;
};

// First in this binary, and ctest runs every test in a process of its own: no clip was
// opened before it.
TEST(VideoLibraryTest, FfmpegIsOpenedByTheFirstClipNotAtStart) {
    // Holds only while nothing in this process has used FFmpeg, which is why the test's place in
    // the file matters.
    EXPECT_FALSE(Testing::LibraryMapped("libavformat"));
    EXPECT_FALSE(Testing::LibraryMapped("libavcodec"));
    TempFolder folder;
    WriteClip(folder.Path() / "first.mp4", 2, VideoCodec::Mpeg4);
    std::string error;
    EXPECT_TRUE(VideoDecoder::Open(folder.Path() / "first.mp4", error)) << error;
    EXPECT_TRUE(Testing::LibraryMapped("libavformat"));
    EXPECT_TRUE(Testing::LibraryMapped("libavcodec"));
}

class VideoDecodeTest : public ::testing::TestWithParam<Container> {};

TEST_P(VideoDecodeTest, EveryFrameComesBackInOrderTheRightWayUp) {
    TempFolder folder;
    const auto file = folder.Path() / GetParam().name;
    // One more than the six colours in the table, so the last frame also covers the wrap back to
    // the first colour.
    constexpr int FRAMES = 7;
    WriteClip(file, FRAMES, GetParam().codec);

    std::string error;
    auto decoder = VideoDecoder::Open(file, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Width(), CLIP_WIDTH);
    EXPECT_EQ(decoder->Height(), CLIP_HEIGHT);
    EXPECT_NEAR(decoder->FrameRate(), CLIP_FPS, 1e-6);

    VideoFrame frame;
    int count = 0;
    while (decoder->NextFrame(frame)) {
        SCOPED_TRACE("frame " + std::to_string(count));
        // One colour per pixel with no padding between rows: 64 * 48 = 3072 entries.
        ASSERT_EQ(frame.pixels.size(), std::size_t{CLIP_WIDTH * CLIP_HEIGHT});
        // Times count from zero at 10 frames a second, so frame 3 is due at 0.3 s.
        EXPECT_NEAR(frame.time, count / double(CLIP_FPS), 1e-3);
        const Rgba middle = frame.Pixel(CLIP_WIDTH / 2, CLIP_HEIGHT * 3 / 4);
        EXPECT_TRUE(Near(middle, ColourOfFrame(count))) << Describe(middle);
        // Row 4 is inside the marker stripe. Only this check reveals a flipped picture, because
        // row 36 upside down is row 11, which has the same colour.
        const Rgba bottom = frame.Pixel(CLIP_WIDTH / 2, MARKER_ROWS / 2);
        EXPECT_TRUE(Near(bottom, MARKER)) << Describe(bottom);
        EXPECT_EQ(middle.a, 255);
        ++count;
    }
    EXPECT_EQ(count, FRAMES);
    // Asking again after the end must go on returning false.
    EXPECT_FALSE(decoder->NextFrame(frame));

    // Rewinding has to work from the end of the stream too, and gives the first picture with its
    // time back at zero.
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->NextFrame(frame));
    EXPECT_NEAR(frame.time, 0.0, 1e-6);
    EXPECT_TRUE(Near(frame.Pixel(CLIP_WIDTH / 2, CLIP_HEIGHT * 3 / 4), ColourOfFrame(0)));
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoDecodeTest,
                         ::testing::Values(Container{"clip.mp4", VideoCodec::Mpeg4},
                                           Container{"clip.avi", VideoCodec::Mpeg4},
                                           Container{"clip.mkv", VideoCodec::Mpeg4},
                                           Container{"mjpeg.avi", VideoCodec::Mjpeg}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so "clip.mp4" becomes "clip_mp4". The names must also stay
                             // unique, so a new entry needs a file name of its own.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

TEST(VideoDecoderTest, FilesThatAreNotPlayableVideosAreRefused) {
    TempFolder folder;
    const auto clip = folder.Path() / "clip.mp4";
    WriteClip(clip, 4);
    const auto write = [&](const char* name, const std::string& contents) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(folder.Path() / name, std::ios::binary) << contents;
        return folder.Path() / name;
    };
    std::ifstream in(clip, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // A path with no file, plain text, an empty file, the first 64 bytes of a good clip, and two
    // lists. Both lists name the real clip.mp4, so a picture from either would mean that the
    // decoder had followed the reference.
    const std::filesystem::path cases[] = {
        folder.Path() / "missing.mp4",
        write("text.mp4", "this is not a video at all"),
        write("empty.mp4", ""),
        write("head.mp4", bytes.substr(0, 64)),
        // A playlist would let a downloaded file make the demuxer read other files or hosts.
        write("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + clip.string() +
                               "\n#EXT-X-ENDLIST\n"),
        write("concat.txt", "ffconcat version 1.0\nfile '" + clip.string() + "'\n"),
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.filename().string());
        std::string error;
        auto decoder = VideoDecoder::Open(file, error);
        // Either outcome counts as a refusal: Open fails and says why, or it succeeds but never
        // delivers a picture.
        if (decoder) {
            VideoFrame frame;
            EXPECT_FALSE(decoder->NextFrame(frame));
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(VideoDecoderTest, AFolderOrAFifoIsRefusedWithoutWaiting) {
    TempFolder folder;
    const auto fifo = folder.Path() / "clip.mp4";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test. Its .mp4 name means that the file type has to be checked,
    // not the extension.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& file : {fifo, folder.Path()}) {
        std::string error;
        EXPECT_FALSE(VideoDecoder::Open(file, error)) << file;
        // The message must name the file type, which shows that the refusal came from that check
        // and not from a failed attempt to read a video.
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

}  // namespace
