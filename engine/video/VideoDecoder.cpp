/*
 * Decodes the video stream of a local file into RGBA pictures, bottom row first, timed in seconds
 * from the first one. Open builds a complete State or returns null, and the smart pointers free
 * whatever was made before a failure. NextFrame pulls a picture through ReceivePicture and then
 * ConvertPicture; once it has returned false it keeps doing so until Rewind succeeds.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/FfmpegSupport.h"

namespace Engine {
using Ffmpeg::Api;

namespace {

// Containers a clip of ours comes in; playlists and concatenations stay out.
constexpr const char* ALLOWED_FORMATS = "mov,mp4,avi,matroska,webm,ivf";
// Packets read while looking for one picture before the file counts as broken.
constexpr int MAX_PACKETS_PER_FRAME = 4096;

}  // namespace

// The initialisers allocate through Api, so a State may be made only after Ffmpeg::Ready has
// succeeded. Members are destroyed in reverse order, the codec before the container.
struct VideoDecoder::State {
    Ffmpeg::InputFormat format;
    Ffmpeg::CodecContext codec;
    Ffmpeg::Frame picture = Ffmpeg::MakeFrame();
    Ffmpeg::Frame rgba = Ffmpeg::MakeFrame();
    Ffmpeg::Packet packet = Ffmpeg::MakePacket();
    Ffmpeg::Scaler scaler;
    int stream = -1;
    int width = 0;
    int height = 0;
    double frameRate = 30.0;
    AVRational timeBase{1, 30};
    std::int64_t framesOut = 0;
    double startTime = 0.0;
    bool flushing = false;
    bool ended = false;

    bool ReceivePicture();
    bool ConvertPicture(VideoFrame& out);
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    // FFmpeg opens by name and would wait on a FIFO; videos are streamed, so only the type
    // and a generous size are checked here.
    if (const Files::ReadResult check = Files::CheckFile(file, std::size_t{4} << 30);
        check.status != Files::ReadStatus::Ok) {
        error = check.error;
        return nullptr;
    }
    if (!Ffmpeg::Ready(error))
        return nullptr;
    auto s = std::make_unique<State>();
    // The context is made before opening so that the whitelists already apply while the file is
    // probed. FFmpeg frees them with the context, hence av_strdup and not plain literals.
    AVFormatContext* raw = Api().avformat_alloc_context();
    raw->protocol_whitelist = Api().av_strdup("file");
    raw->format_whitelist = Api().av_strdup(ALLOWED_FORMATS);
    int rc = Api().avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
    if (rc < 0) {  // avformat_open_input frees the context on failure
        error = "cannot open: " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    s->format.reset(raw);
    if ((rc = Api().avformat_find_stream_info(raw, nullptr)) < 0) {
        error = "cannot read stream information: " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    s->stream = Api().av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream < 0 || !decoder) {
        error = "no playable video stream";
        return nullptr;
    }
    AVStream* stream = raw->streams[s->stream];
    s->codec.reset(Api().avcodec_alloc_context3(decoder));
    if (!s->codec || Api().avcodec_parameters_to_context(s->codec.get(), stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // Must be set before avcodec_open2, which sets up threading; with one thread, decoding runs on
    // the caller's.
    s->codec->thread_count = 1;
    if ((rc = Api().avcodec_open2(s->codec.get(), decoder, nullptr)) < 0) {
        error = "cannot open the decoder: " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    s->width = s->codec->width;
    s->height = s->codec->height;
    if (s->width <= 0 || s->height <= 0 || s->width > MAX_DIMENSION || s->height > MAX_DIMENSION) {
        error = "unsupported picture size " + std::to_string(s->width) + "x" +
                std::to_string(s->height);
        return nullptr;
    }
    const AVRational rate = Api().av_guess_frame_rate(raw, stream, nullptr);
    // Otherwise the default of 30 stays: 24000/1001 is taken as about 23.98, but 1000/1 exceeds
    // 240 and is ignored.
    if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 240.0)
        s->frameRate = av_q2d(rate);
    s->timeBase = stream->time_base;
    if (!s->picture || !s->rgba || !s->packet) {
        error = "out of memory";
        return nullptr;
    }
    return std::make_unique<VideoDecoder>(std::move(s));
}

int VideoDecoder::Width() const {
    return state_->width;
}
int VideoDecoder::Height() const {
    return state_->height;
}
double VideoDecoder::FrameRate() const {
    return state_->frameRate;
}

// Asks the decoder for a picture before feeding it, since one packet may yield several and some
// come out late. AVERROR(EAGAIN) means it needs more input. Packets of other streams are skipped
// but count towards the limit.
bool VideoDecoder::State::ReceivePicture() {
    for (int packets = 0; packets < MAX_PACKETS_PER_FRAME; ++packets) {
        const int rc = Api().avcodec_receive_frame(codec.get(), picture.get());
        if (rc == 0)
            return true;
        if (rc != AVERROR(EAGAIN))
            return false;  // end of stream, or a decoder error
        if (flushing)
            return false;
        const int read = Api().av_read_frame(format.get(), packet.get());
        if (read < 0) {
            // The loop goes on after this, so pictures still held back are returned, one per call,
            // before the end is reported.
            flushing = true;
            Api().avcodec_send_packet(codec.get(), nullptr);  // drain the frames still inside
            continue;
        }
        if (packet->stream_index == stream) {
            const int sent = Api().avcodec_send_packet(codec.get(), packet.get());
            // A damaged packet is passed over, so a bad spot need not end the clip.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                Api().av_packet_unref(packet.get());
                return false;
            }
        }
        Api().av_packet_unref(packet.get());
    }
    return false;
}

bool VideoDecoder::State::ConvertPicture(VideoFrame& out) {
    const auto format = static_cast<AVPixelFormat>(picture->format);
    if (picture->width <= 0 || picture->height <= 0 || format == AV_PIX_FMT_NONE)
        return false;
    // Every picture is scaled to the size the stream started with.
    scaler.reset(Api().sws_getCachedContext(scaler.release(), picture->width, picture->height,
                                            format, width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                            nullptr, nullptr, nullptr));
    // The old scaler was released, not just lent, because sws_getCachedContext either reuses or
    // frees it; reset would otherwise free it again.
    if (!scaler)
        return false;
    // The scaler's vector code may write past the end of a row, so it fills a padded frame
    // of FFmpeg's own; the rows are then copied bottom row first.
    if (!rgba->data[0]) {
        // Allocated for the first picture and then reused, as the output size never changes.
        rgba->format = AV_PIX_FMT_RGBA;
        rgba->width = width;
        rgba->height = height;
        if (Api().av_frame_get_buffer(rgba.get(), 0) < 0)
            return false;
    }
    Api().sws_scale(scaler.get(), picture->data, picture->linesize, 0, picture->height, rgba->data,
                    rgba->linesize);
    out.Resize(width, height);
    // Output rows are packed while linesize may include padding, so rows are copied singly. With
    // height 4, row 0 lands in row 3.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.pixels.data());
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                    rgba->data[0] + static_cast<std::ptrdiff_t>(y) * rgba->linesize[0], rowBytes);
    // With a time base of 1/1000, timestamps 2000 and 2040 become 0 and 0.04 once the start is
    // subtracted. Without a timestamp the count serves: framesOut 3 at 30 per second gives 0.1.
    const std::int64_t pts = picture->best_effort_timestamp;
    const double time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * av_q2d(timeBase)
                                              : static_cast<double>(framesOut) / frameRate;
    // Clips may start at any timestamp; the player counts from the first picture.
    if (framesOut == 0)
        startTime = time;
    out.time = std::max(0.0, time - startTime);
    ++framesOut;
    return true;
}

bool VideoDecoder::NextFrame(VideoFrame& frame) {
    State& s = *state_;
    if (s.ended)
        return false;
    const bool ok = s.ReceivePicture() && s.ConvertPicture(frame);
    // Done on failure too; the pixels have been copied, so the decoder can have its buffer back.
    Api().av_frame_unref(s.picture.get());
    s.ended = !ok;
    return ok;
}

bool VideoDecoder::Rewind() {
    State& s = *state_;
    if (Api().av_seek_frame(s.format.get(), s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        Api().avformat_seek_file(s.format.get(), -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    // Discards pictures from before the seek and ends draining, without which the decoder would
    // accept no new packets.
    Api().avcodec_flush_buffers(s.codec.get());
    s.flushing = false;
    s.ended = false;
    // Makes the next picture set startTime afresh, so times restart at 0.
    s.framesOut = 0;
    return true;
}

}  // namespace Engine
