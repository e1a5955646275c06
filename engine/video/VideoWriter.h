#pragma once
// Encodes RGBA frames into a video file (FFmpeg): the container follows the file extension
// (.mp4, .avi, .mkv). Tests make their clips with it; content tools bake promotion clips.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/video/VideoFrame.h"

namespace Engine {

enum class VideoCodec { Mpeg4, Mjpeg };

struct VideoWriterSettings {
    /// Even sizes; odd ones are rounded down.
    int width = 0;
    int height = 0;
    int framesPerSecond = 30;
    VideoCodec codec = VideoCodec::Mpeg4;
    /// 1 (best) .. 31; MPEG-4 quantiser scale.
    int quality = 2;
};

class VideoWriter {
public:
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    /// Null (and the reason in `error`) when the file cannot be created.
    static std::unique_ptr<VideoWriter> Create(const std::filesystem::path& file,
                                               const VideoWriterSettings& settings,
                                               std::string& error);

    /// Appends one picture (RGBA, bottom row first), scaled to the clip's size if needed.
    bool WriteFrame(const VideoFrame& frame);
    /// Flushes the encoder and closes the file; the destructor does it too.
    bool Finish();
    int FramesWritten() const;

    struct State;  // FFmpeg objects; only Create can make one
    explicit VideoWriter(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

}  // namespace Engine
