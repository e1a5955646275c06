/*
 * Plays a video by keeping two decoded pictures, the one shown and the one after it, and swapping
 * them as the clock passes the second one's time. Prepare sends the opening of the file to a
 * worker, and PollPreparation, run from Update, Play and IsPrepared, takes the result over on the
 * main thread. Advance then moves the clock, decoding on the calling thread, and each new picture
 * passes through Show, which raises the version and fills the texture. The worker touches no
 * player members, so the future is the only thing the two threads share.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "engine/video/FfmpegSupport.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

// What the worker hands back: an open decoder with its first two pictures, or the reason.
struct VideoPlayer::Opened {
    // Null marks a failed opening; the pictures count only when this is set.
    std::unique_ptr<VideoDecoder> decoder;
    VideoFrame first;
    VideoFrame second;
    // False for a clip of a single picture; `second` is not to be shown then.
    bool hasSecond = false;
    std::string error;
};

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

// Only local files play; a video from the web is downloaded into the data folder first.
std::filesystem::path FileOfUrl(const std::string& url, std::string& error) {
    if (url.empty()) {
        error = "no clip or address set";
        return {};
    }
    if (url.starts_with(FILE_SCHEME))
        return url.substr(FILE_SCHEME.size());
    if (url.find("://") != std::string::npos) {
        error = "only local files can be played: " + url;
        return {};
    }
    return url;
}

}  // namespace

// Both are defined here because Opened and VideoDecoder are incomplete types in the header.
// Destruction also waits for a running worker, as the future comes from std::async.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Reflector& r) {
    r.Field("clip", clip_);
    r.Field("url", url_);
    r.Field("targetTexture", targetTexture_);
    r.Field("isLooping", isLooping_);
    r.Field("playOnAwake", playOnAwake_);
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    // Without this, a worker still busy with the old source could deliver its pictures as the new
    // one's.
    Unprepare();
    clip_ = std::move(clip);
    url_.clear();
}

void VideoPlayer::SetUrl(std::string url) {
    Unprepare();
    url_ = std::move(url);
    clip_.reset();
}

std::shared_ptr<Texture2D> VideoPlayer::Texture() const {
    return targetTexture_ ? targetTexture_ : ownTexture_;
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture2D> texture) {
    targetTexture_ = std::move(texture);
    // Writes the current picture at once, so a paused player shows in the new target too. After a
    // null target the player's own texture is filled instead, and created if need be.
    UploadToTexture();
}

void VideoPlayer::SetPrepareCompleted(std::function<void(VideoPlayer&)> callback) {
    prepareCompleted_ = std::move(callback);
}
void VideoPlayer::SetLoopPointReached(std::function<void(VideoPlayer&)> callback) {
    loopPointReached_ = std::move(callback);
}
void VideoPlayer::SetErrorReceived(std::function<void(VideoPlayer&, const std::string&)> callback) {
    errorReceived_ = std::move(callback);
}

void VideoPlayer::Prepare() {
    // The future stays valid until PollPreparation takes its result, so repeated calls cannot
    // start a second worker.
    if (prepared_ || opening_.valid())
        return;
    std::string error;
    const std::filesystem::path file = clip_ ? clip_->FilePath() : FileOfUrl(url_, error);
    if (!error.empty()) {
        Fail(error);
        return;
    }
    failed_ = false;
    preparedAskedAt_ = GetSceneObject().GetWorld().Clock().frameCount;
    // The path is captured by value, since the worker runs on after this function has returned.
    opening_ = std::async(std::launch::async, [file] { return OpenAndDecodeFirst(file); });
}

bool VideoPlayer::IsPrepared() {
    PollPreparation();
    return prepared_;
}

void VideoPlayer::Play() {
    PollPreparation();
    if (prepared_) {
        playing_ = true;
        return;
    }
    // Set before Prepare, which may fail at once and clear it again; in the other order the
    // request would outlive the failure.
    playRequested_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    playing_ = false;
    // Also withdraws a Play still waiting for its preparation; the preparation itself goes on and
    // ends in a paused player.
    playRequested_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    time_ = 0.0;
    // At index 0 the first picture is already up with its successor in next_, so no decoding is
    // needed. If the rewind fails, the player drops everything and the next Play opens the file
    // afresh.
    if (prepared_ && frameIndex_ != 0 && !RestartAtFirstPicture())
        Unprepare();
}

void VideoPlayer::OnEnable() {
    Ffmpeg::LoadSoon();
    if (playOnAwake_)
        Play();
}

void VideoPlayer::OnDisable() {
    Pause();
}

void VideoPlayer::Update() {
    // Polling first lets a waiting Play start and move on within this same frame.
    PollPreparation();
    Advance(Time::UnscaledDeltaTime());
}

void VideoPlayer::Unprepare() {
    opening_ = {};  // waits for a preparation under way; its result is dropped
    decoder_.reset();
    prepared_ = failed_ = playing_ = playRequested_ = hasNext_ = false;
    frame_ = {};
    next_ = {};
    // Only the player's own texture goes; a target texture keeps the last picture written to it.
    ownTexture_.reset();
    time_ = 0.0;
    frameIndex_ = 0;
    // Raised rather than reset, so that anyone comparing versions notices that the picture is
    // gone.
    ++frameVersion_;
}

bool VideoPlayer::PreparationDue() {
    if (!opening_.valid())
        return false;
    const FrameClock& clock = GetSceneObject().GetWorld().Clock();
    if (!clock.deterministic)
        return opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // A repeatable run takes the picture in the frame after the one that asked, however long
    // the worker takes.
    if (clock.frameCount == preparedAskedAt_)
        return false;
    opening_.wait();
    return true;
}

void VideoPlayer::PollPreparation() {
    if (!PreparationDue())
        return;
    // get() leaves the future invalid, which allows a new Prepare after a failure.
    std::unique_ptr<Opened> opened = opening_.get();
    if (!opened->decoder) {
        Fail(opened->error);
        return;
    }
    decoder_ = std::move(opened->decoder);
    time_ = 0.0;
    frameIndex_ = 0;
    Show(std::move(opened->first));
    next_ = std::move(opened->second);
    hasNext_ = opened->hasSecond;
    prepared_ = true;
    if (playRequested_) {
        playRequested_ = false;
        playing_ = true;
    }
    // Called last, when the state is complete: the callback already sees IsPlaying() true if a
    // Play was waiting.
    if (prepareCompleted_)
        prepareCompleted_(*this);
}

void VideoPlayer::Fail(const std::string& reason) {
    const std::string source = clip_ ? clip_->FilePath().string() : url_;
    Log::Warning("Video \"" + source + "\" cannot be played: " + reason);
    failed_ = true;
    playRequested_ = false;
    if (errorReceived_)
        errorReceived_(*this, reason);
}

void VideoPlayer::Show(VideoFrame&& frame) {
    frame_ = std::move(frame);
    ++frameVersion_;
    UploadToTexture();
}

void VideoPlayer::UploadToTexture() {
    if (frame_.Empty())
        return;
    // A reference, so that a texture created below lands in the member. Only ownTexture_ can be
    // null here.
    std::shared_ptr<Texture2D>& texture = targetTexture_ ? targetTexture_ : ownTexture_;
    if (!texture) {
        texture = std::make_shared<Texture2D>(frame_.width, frame_.height);
        texture->SetWrapMode(TextureWrap::Clamp);
    }
    if (texture->Width() != frame_.width || texture->Height() != frame_.height)
        texture->Resize(frame_.width, frame_.height);
    texture->SetPixels32(frame_.pixels);
    texture->Apply(false);
}

void VideoPlayer::StepToNextPicture() {
    Show(std::move(next_));
    ++frameIndex_;
    // False is taken as the end of the clip, and next_ must not be shown after it.
    hasNext_ = decoder_->NextFrame(next_);
}

bool VideoPlayer::RestartAtFirstPicture() {
    // Decoded into a local, so the picture on show stays if rewinding or decoding fails.
    VideoFrame first;
    if (!decoder_ || !decoder_->Rewind() || !decoder_->NextFrame(first))
        return false;
    Show(std::move(first));
    frameIndex_ = 0;
    hasNext_ = decoder_->NextFrame(next_);
    return true;
}

void VideoPlayer::Advance(double seconds) {
    if (!playing_ || !prepared_)
        return;
    time_ += std::max(0.0, seconds);
    bool reachedEnd = false;
    int steps = 0;
    // A step shows one due picture or wraps the clip once. After a one-second hitch in a 60 fps
    // clip, 30 steps are taken and the clock falls back to the picture reached, about half a
    // second on.
    for (; steps < MAX_CATCH_UP_FRAMES; ++steps) {
        if (hasNext_) {
            if (next_.time > time_)
                break;
            StepToNextPicture();
            continue;
        }
        // The last picture stays up for one frame's time, then the clip ends or loops.
        const double end = frame_.time + decoder_->FrameDuration();
        if (time_ < end)
            break;
        reachedEnd = true;
        if (!isLooping_) {
            playing_ = false;
            time_ = end;
            break;
        }
        // Keeps the overshoot so that loops do not drift: with the last picture at 0.9 s and 0.1 s
        // per frame, the end is 1.0, and a time of 1.03 carries on at 0.03.
        time_ = std::max(0.0, time_ - end);
        if (!RestartAtFirstPicture()) {
            playing_ = false;
            break;
        }
    }
    if (steps == MAX_CATCH_UP_FRAMES)
        time_ = frame_.time;  // too far behind: carry on from the picture shown
    // Runs after the loop, once per call however often the clip wrapped, and also when a clip that
    // does not loop ends.
    if (reachedEnd && loopPointReached_)
        loopPointReached_(*this);
}

std::unique_ptr<VideoPlayer::Opened> VideoPlayer::OpenAndDecodeFirst(
    const std::filesystem::path& file) {
    auto opened = std::make_unique<Opened>();
    auto decoder = VideoDecoder::Open(file, opened->error);
    if (!decoder)
        return opened;
    if (!decoder->NextFrame(opened->first)) {
        opened->error = "no picture could be decoded";
        return opened;
    }
    opened->hasSecond = decoder->NextFrame(opened->second);
    // Handed over last, so a set decoder implies that the first picture was decoded.
    opened->decoder = std::move(decoder);
    return opened;
}

}  // namespace Engine
