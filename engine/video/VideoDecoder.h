#pragma once
// Reads a video file frame by frame into RGBA (FFmpeg). Only local files in the common
// containers are opened, so a downloaded file cannot make the demuxer reach elsewhere.
// Audio tracks are ignored. One thread at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/video/VideoFrame.h"

namespace Engine {

class VideoDecoder {
public:
    /// Larger pictures are refused as bad input.
    static constexpr int MAX_DIMENSION = 4096;

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Null (and the reason in `error`) when the file cannot be played.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file,
                                              std::string& error);

    int Width() const;
    int Height() const;
    /// Nominal frames per second (30 when the file does not say).
    double FrameRate() const;
    double FrameDuration() const { return 1.0 / FrameRate(); }

    /// The next picture; false at the end of the clip or when the rest cannot be decoded.
    bool NextFrame(VideoFrame& frame);
    /// Back to the first frame; false if the file cannot seek.
    bool Rewind();

    struct State;  // FFmpeg objects; only Open can make one
    explicit VideoDecoder(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

}  // namespace Engine
