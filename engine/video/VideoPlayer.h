#pragma once
// Plays a clip (a resource) or a file path on the frame clock (real time, so a paused game
// keeps its videos running). Prepare opens the file and decodes the first picture on a worker
// thread; IsPrepared turns true on the main thread once it is ready (in a deterministic world,
// exactly in the next frame). Every new picture goes
// into Texture() (the target texture when one is set) and CurrentFrame(), with a version
// number that changes with it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/video/VideoFrame.h"

namespace Engine {

class Texture2D;
class VideoClip;
class VideoDecoder;

class VideoPlayer : public Behaviour {
public:
    /// Pictures decoded in one frame at most, so a long hitch cannot stall the next one.
    static constexpr int MAX_CATCH_UP_FRAMES = 30;

    VideoPlayer();
    ~VideoPlayer() override;

    void Reflect(Reflector& r) override;

    // Source: a clip or an address (a file path or "file://" address), whichever was set last.
    const std::shared_ptr<VideoClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    const std::string& Url() const { return url_; }
    void SetUrl(std::string url);

    bool IsLooping() const { return isLooping_; }
    void SetLooping(bool looping) { isLooping_ = looping; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Starts opening the source; nothing when ready or already under way.
    void Prepare();
    bool IsPrepared();
    /// Plays from the current time; an unprepared player prepares first and then plays.
    void Play();
    void Pause();
    /// Stops and goes back to the first picture (stays prepared).
    void Stop();
    bool IsPlaying() const { return playing_; }

    /// Seconds into the clip and the index of the picture shown.
    double Time() const { return time_; }
    long Frame() const { return frameIndex_; }
    int Width() const { return frame_.width; }
    int Height() const { return frame_.height; }

    /// The picture to show (empty until prepared).
    const VideoFrame& CurrentFrame() const { return frame_; }
    /// The texture showing the current picture: the target texture when one is set, else the
    /// player's own (null until the first picture). Uploaded lazily when the renderer binds it.
    std::shared_ptr<Texture2D> Texture() const;
    const std::shared_ptr<Texture2D>& TargetTexture() const { return targetTexture_; }
    /// Pictures are written into `texture` from now on (it is resized to the clip).
    void SetTargetTexture(std::shared_ptr<Texture2D> texture);
    std::uint64_t FrameVersion() const { return frameVersion_; }

    /// Callbacks on the main thread.
    void SetPrepareCompleted(std::function<void(VideoPlayer&)> callback);
    void SetLoopPointReached(std::function<void(VideoPlayer&)> callback);
    void SetErrorReceived(std::function<void(VideoPlayer&, const std::string&)> callback);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    /// Moves playback on by `seconds` (Update does it with the frame's real time).
    void Advance(double seconds);

private:
    struct Opened;
    static std::unique_ptr<Opened> OpenAndDecodeFirst(const std::filesystem::path& file);
    void Unprepare();
    /// The preparation under way has a result to take in now.
    bool PreparationDue();
    void PollPreparation();
    void Show(VideoFrame&& frame);
    void UploadToTexture();
    void StepToNextPicture();
    bool RestartAtFirstPicture();
    void Fail(const std::string& reason);

    std::shared_ptr<VideoClip> clip_;
    std::string url_;
    std::shared_ptr<Texture2D> targetTexture_;
    std::shared_ptr<Texture2D> ownTexture_;
    bool isLooping_ = false;
    bool playOnAwake_ = false;

    std::future<std::unique_ptr<Opened>> opening_;
    std::uint64_t preparedAskedAt_ = 0;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame frame_;
    VideoFrame next_;
    bool hasNext_ = false;
    bool prepared_ = false;
    bool failed_ = false;
    bool playing_ = false;
    bool playRequested_ = false;
    double time_ = 0.0;
    long frameIndex_ = 0;
    std::uint64_t frameVersion_ = 0;

    std::function<void(VideoPlayer&)> prepareCompleted_;
    std::function<void(VideoPlayer&)> loopPointReached_;
    std::function<void(VideoPlayer&, const std::string&)> errorReceived_;
};

}  // namespace Engine
