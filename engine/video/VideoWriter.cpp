/*
 * Encodes pictures into a video file through FFmpeg. Create sets up container, encoder and header
 * in the order FFmpeg demands, and hands out a writer only when all of it worked. WriteFrame flips
 * each picture, converts it to the encoder's size and pixel format and passes it to State::Send,
 * which moves the finished packets into the file. Finish drains the encoder through the same Send
 * and writes the trailer; it has to come last, and WriteFrame refuses pictures after it.
 */
#include "engine/video/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/video/FfmpegLibrary.h"
#include "engine/video/FfmpegSupport.h"

namespace Engine {
using Ffmpeg::Api;

namespace {

constexpr std::size_t STAGING_PADDING = 64;

}  // namespace

struct VideoWriter::State {
    Ffmpeg::OutputFormat output;
    Ffmpeg::CodecContext codec;
    Ffmpeg::Frame picture = Ffmpeg::MakeFrame();
    Ffmpeg::Packet packet = Ffmpeg::MakePacket();
    Ffmpeg::Scaler scaler;
    // Owned by the container in `output`; never freed on its own.
    AVStream* stream = nullptr;
    // Kept between calls so that pictures of the same size reuse the memory.
    std::vector<std::uint8_t> staging;
    // Pictures accepted so far, which is also the timestamp of the next one.
    int frames = 0;
    bool finished = false;

    bool Send(const AVFrame* frame);
};

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoWriter::~VideoWriter() {
    // The result is lost here; a caller who needs to know whether the file was completed calls
    // Finish first.
    Finish();
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::filesystem::path& file,
                                                 const VideoWriterSettings& settings,
                                                 std::string& error) {
    if (!Ffmpeg::Ready(error))
        return nullptr;
    // Clears the lowest bit, as the 4:2:0 formats below halve the colour planes both ways: 641
    // becomes 640, and 1 becomes 0, which is refused.
    const int width = settings.width & ~1;
    const int height = settings.height & ~1;
    if (width <= 0 || height <= 0 || settings.framesPerSecond <= 0) {
        error = "bad clip size or frame rate";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    AVFormatContext* raw = nullptr;
    int rc = Api().avformat_alloc_output_context2(&raw, nullptr, nullptr, file.c_str());
    if (rc < 0 || !raw) {
        error = "unknown container for " + file.string();
        return nullptr;
    }
    // From here on every early return frees the container through `s`; `raw` is just a shorthand
    // for it.
    s->output.reset(raw);
    const bool mjpeg = settings.codec == VideoCodec::Mjpeg;
    const AVCodec* encoder =
        Api().avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    if (!encoder) {
        error = "no encoder";
        return nullptr;
    }
    s->stream = Api().avformat_new_stream(raw, nullptr);
    s->codec.reset(Api().avcodec_alloc_context3(encoder));
    if (!s->stream || !s->codec || !s->picture || !s->packet) {
        error = "out of memory";
        return nullptr;
    }
    AVCodecContext* c = s->codec.get();
    c->width = width;
    c->height = height;
    // One tick is one picture, so a plain frame count serves as the timestamp.
    c->time_base = AVRational{1, settings.framesPerSecond};
    c->framerate = AVRational{settings.framesPerSecond, 1};
    c->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    c->gop_size = 12;
    // Without B-frames the packets leave the encoder in display order.
    c->max_b_frames = 0;
    c->flags |= AV_CODEC_FLAG_QSCALE;
    // With the QSCALE flag the encoder holds a constant quantiser, given in lambda units: quality
    // 2 becomes 2 * 118 = 236.
    c->global_quality = FF_QP2LAMBDA * std::clamp(settings.quality, 1, 31);
    // Such containers keep the codec's headers in the file header, not in the packets. The flag
    // has to be set before the encoder is opened.
    if (raw->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = Api().avcodec_open2(c, encoder, nullptr)) < 0) {
        error = "cannot open the encoder: " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    // Comes after opening, because only then are the encoder's parameters, extra data included,
    // filled in.
    Api().avcodec_parameters_from_context(s->stream->codecpar, c);
    // Only a wish: writing the header may choose another time base, which is why Send rescales.
    s->stream->time_base = c->time_base;
    s->stream->avg_frame_rate = c->framerate;
    if (!(raw->oformat->flags & AVFMT_NOFILE) &&
        (rc = Api().avio_open(&raw->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = "cannot create " + file.string() + ": " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    if ((rc = Api().avformat_write_header(raw, nullptr)) < 0) {
        error = "cannot write the header: " + Ffmpeg::ErrorText(rc);
        return nullptr;
    }
    AVFrame* p = s->picture.get();
    // Format and size must be set before av_frame_get_buffer, which works out the planes from
    // them.
    p->format = c->pix_fmt;
    p->width = width;
    p->height = height;
    if (Api().av_frame_get_buffer(p, 0) < 0) {
        error = "out of memory";
        return nullptr;
    }
    // A VideoWriter exists only once the header is written, so its destructor can write a trailer;
    // failures above destroy just the State.
    return std::make_unique<VideoWriter>(std::move(s));
}

// One picture may yield no packet or several, so packets are fetched until the encoder wants more
// input (EAGAIN). A null frame starts the final drain, which ends with EOF.
bool VideoWriter::State::Send(const AVFrame* frame) {
    if (Api().avcodec_send_frame(codec.get(), frame) < 0)
        return false;
    for (;;) {
        const int rc = Api().avcodec_receive_packet(codec.get(), packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // From encoder ticks to the stream's: at 25 fps with a stream base of 1/12800, picture 3
        // becomes 3 * 512 = 1536.
        Api().av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written = Api().av_interleaved_write_frame(output.get(), packet.get());
        Api().av_packet_unref(packet.get());
        if (written < 0)
            return false;
    }
}

bool VideoWriter::WriteFrame(const VideoFrame& frame) {
    State& s = *state_;
    // Width, height and pixels are public and can disagree; the copy below relies on there being
    // enough pixels.
    if (s.finished || frame.Empty() ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * frame.height)
        return false;
    AVCodecContext* c = s.codec.get();
    // The old scaler is released first because FFmpeg either returns it again or frees it; holding
    // on to it would free it twice.
    s.scaler.reset(Api().sws_getCachedContext(s.scaler.release(), frame.width, frame.height,
                                              AV_PIX_FMT_RGBA, c->width, c->height, c->pix_fmt,
                                              SWS_BILINEAR, nullptr, nullptr, nullptr));
    // The encoder may still refer to the last picture's buffer; this gives the frame a fresh one
    // in that case.
    if (!s.scaler || Api().av_frame_make_writable(s.picture.get()) < 0)
        return false;
    // Frames are stored bottom row first; the scaler reads them top down from a padded copy
    // (its vector code may read past the end of a row).
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4u;
    s.staging.resize(rowBytes * frame.height + STAGING_PADDING);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
    // With 3 rows, target row 0 takes source row 2 and target row 2 takes source row 0.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(s.staging.data() + static_cast<std::size_t>(y) * rowBytes,
                    bytes + static_cast<std::size_t>(frame.height - 1 - y) * rowBytes, rowBytes);
    const std::uint8_t* planes[4] = {s.staging.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(rowBytes), 0, 0, 0};
    Api().sws_scale(s.scaler.get(), planes, strides, 0, frame.height, s.picture->data,
                    s.picture->linesize);
    s.picture->pts = s.frames;
    if (!s.Send(s.picture.get()))
        return false;
    ++s.frames;
    return true;
}

bool VideoWriter::Finish() {
    State& s = *state_;
    if (s.finished)
        return true;
    // Set before the work, so the destructor cannot write a second trailer. Later calls just
    // return true; the first one's result is the one that counts.
    s.finished = true;
    const bool flushed = s.Send(nullptr);
    // The trailer comes first in the condition, so it is written even when the flush failed.
    return Api().av_write_trailer(s.output.get()) >= 0 && flushed;
}

int VideoWriter::FramesWritten() const {
    return state_->frames;
}

}  // namespace Engine
