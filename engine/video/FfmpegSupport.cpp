/*
 * Prepares FFmpeg for use and supplies the functions that free its objects, which the smart
 * pointers of the header call. Apart from Ready, everything here goes through Api, so Ready must
 * have succeeded first.
 */
#include "engine/video/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

#include "engine/video/FfmpegLibrary.h"

namespace Engine::Ffmpeg {

bool Ready(std::string& error) {
    const Functions* api = Load(error);
    if (!api)
        return false;
    // The log level is global to FFmpeg, so it is set once, after the first successful load.
    static std::once_flag once;
    std::call_once(once, [api] { api->av_log_set_level(AV_LOG_ERROR); });
    return true;
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Api().av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg nulls only this local copy of the pointer.
void CloseInput(AVFormatContext* context) {
    Api().avformat_close_input(&context);
}

void CloseOutput(AVFormatContext* context) {
    // Freeing the context does not close its file, so that comes first.
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        Api().avio_closep(&context->pb);
    Api().avformat_free_context(context);
}

void FreeCodec(AVCodecContext* context) {
    Api().avcodec_free_context(&context);
}

void FreeFrame(AVFrame* frame) {
    Api().av_frame_free(&frame);
}

void FreePacket(AVPacket* packet) {
    Api().av_packet_free(&packet);
}

void FreeScaler(SwsContext* scaler) {
    Api().sws_freeContext(scaler);
}

Frame MakeFrame() {
    return Frame(Api().av_frame_alloc());
}

Packet MakePacket() {
    return Packet(Api().av_packet_alloc());
}

}  // namespace Engine::Ffmpeg
