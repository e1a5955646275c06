#include "engine/video/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace Engine::Ffmpeg {

void QuietLogsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void CloseInput(AVFormatContext* context) {
    avformat_close_input(&context);
}

void CloseOutput(AVFormatContext* context) {
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void FreeCodec(AVCodecContext* context) {
    avcodec_free_context(&context);
}

void FreeFrame(AVFrame* frame) {
    av_frame_free(&frame);
}

void FreePacket(AVPacket* packet) {
    av_packet_free(&packet);
}

void FreeScaler(SwsContext* scaler) {
    sws_freeContext(scaler);
}

Frame MakeFrame() {
    return Frame(av_frame_alloc());
}

Packet MakePacket() {
    return Packet(av_packet_alloc());
}

}  // namespace Engine::Ffmpeg
