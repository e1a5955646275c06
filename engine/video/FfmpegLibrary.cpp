/*
 * Opens four FFmpeg libraries at run time and fills a table of function pointers from them. Open
 * does the work once, inside the initialiser of a static, and Load, LoadSoon and Api all go
 * through it, so they share one result. Load turns that result into a pointer or an error,
 * LoadSoon merely triggers the work early on another thread, and Api hands out the table without
 * looking at the outcome, so a successful Load has to come first.
 */
#include "engine/video/FfmpegLibrary.h"

#include <future>

#include "engine/platform/SharedLibrary.h"
#include "engine/video/FfmpegSupport.h"

namespace Engine::Ffmpeg {
namespace {

struct Libraries {
    SharedLibrary avutil, avcodec, avformat, swscale;
};

// The major version is part of the name: "avutil" with 59 gives "libavutil.so.59".
std::string FileName(const char* name, int major) {
    return "lib" + std::string(name) + ".so." + std::to_string(major);
}

// The libraries are kept next to the pointers looked up in them, so both last as long as the
// static in Open.
struct Loaded {
    Libraries libraries;
    Functions functions;
    std::string error;
    bool ok = false;
};

Loaded& Open() {
    // The language runs this initialiser once, even with several threads calling; the others wait
    // until it is done. A failure is kept as well: later calls get the same error and do not try
    // again.
    static Loaded loaded = [] {
        Loaded l;
        Libraries& library = l.libraries;
        // The slot is a reference into l.libraries, so the loop stores each opened library
        // directly in the result.
        struct Part {
            SharedLibrary& slot;
            const char* name;
            int major;
        };
        // avutil comes first because the other three depend on it. The majors are those of the
        // headers compiled against, since struct layouts may differ between major versions.
        for (const Part& part : {Part{library.avutil, "avutil", LIBAVUTIL_VERSION_MAJOR},
                                 Part{library.avcodec, "avcodec", LIBAVCODEC_VERSION_MAJOR},
                                 Part{library.avformat, "avformat", LIBAVFORMAT_VERSION_MAJOR},
                                 Part{library.swscale, "swscale", LIBSWSCALE_VERSION_MAJOR}}) {
            std::string why;
            part.slot = SharedLibrary::OpenFile(FileName(part.name, part.major), why);
            if (!part.slot.IsOpen()) {
                // Returning here leaves ok false and the function pointers null.
                l.error = "video support is not installed: " + why;
                return l;
            }
        }
        Functions& api = l.functions;
        std::string& error = l.error;
        // The slot is auto& because each entry has its own function pointer type. Failures are
        // gathered in error, and the lookups go on after one, so nothing is decided until the end.
        const auto Bind = [&error](const SharedLibrary& from, auto& slot, const char* name) {
            from.Bind(slot, name, error);
        };
        Bind(library.avutil, api.av_frame_alloc, "av_frame_alloc");
        Bind(library.avutil, api.av_frame_free, "av_frame_free");
        Bind(library.avutil, api.av_frame_get_buffer, "av_frame_get_buffer");
        Bind(library.avutil, api.av_frame_make_writable, "av_frame_make_writable");
        Bind(library.avutil, api.av_frame_unref, "av_frame_unref");
        Bind(library.avutil, api.av_log_set_level, "av_log_set_level");
        Bind(library.avutil, api.av_strdup, "av_strdup");
        Bind(library.avutil, api.av_strerror, "av_strerror");
        Bind(library.avcodec, api.av_packet_alloc, "av_packet_alloc");
        Bind(library.avcodec, api.av_packet_free, "av_packet_free");
        Bind(library.avcodec, api.av_packet_rescale_ts, "av_packet_rescale_ts");
        Bind(library.avcodec, api.av_packet_unref, "av_packet_unref");
        Bind(library.avcodec, api.avcodec_alloc_context3, "avcodec_alloc_context3");
        Bind(library.avcodec, api.avcodec_find_encoder, "avcodec_find_encoder");
        Bind(library.avcodec, api.avcodec_flush_buffers, "avcodec_flush_buffers");
        Bind(library.avcodec, api.avcodec_free_context, "avcodec_free_context");
        Bind(library.avcodec, api.avcodec_open2, "avcodec_open2");
        Bind(library.avcodec, api.avcodec_parameters_from_context,
             "avcodec_parameters_from_context");
        Bind(library.avcodec, api.avcodec_parameters_to_context, "avcodec_parameters_to_context");
        Bind(library.avcodec, api.avcodec_receive_frame, "avcodec_receive_frame");
        Bind(library.avcodec, api.avcodec_receive_packet, "avcodec_receive_packet");
        Bind(library.avcodec, api.avcodec_send_frame, "avcodec_send_frame");
        Bind(library.avcodec, api.avcodec_send_packet, "avcodec_send_packet");
        Bind(library.avformat, api.av_find_best_stream, "av_find_best_stream");
        Bind(library.avformat, api.av_guess_frame_rate, "av_guess_frame_rate");
        Bind(library.avformat, api.av_interleaved_write_frame, "av_interleaved_write_frame");
        Bind(library.avformat, api.av_read_frame, "av_read_frame");
        Bind(library.avformat, api.av_seek_frame, "av_seek_frame");
        Bind(library.avformat, api.av_write_trailer, "av_write_trailer");
        Bind(library.avformat, api.avformat_alloc_context, "avformat_alloc_context");
        Bind(library.avformat, api.avformat_alloc_output_context2,
             "avformat_alloc_output_context2");
        Bind(library.avformat, api.avformat_close_input, "avformat_close_input");
        Bind(library.avformat, api.avformat_find_stream_info, "avformat_find_stream_info");
        Bind(library.avformat, api.avformat_free_context, "avformat_free_context");
        Bind(library.avformat, api.avformat_new_stream, "avformat_new_stream");
        Bind(library.avformat, api.avformat_open_input, "avformat_open_input");
        Bind(library.avformat, api.avformat_seek_file, "avformat_seek_file");
        Bind(library.avformat, api.avformat_write_header, "avformat_write_header");
        Bind(library.avformat, api.avio_closep, "avio_closep");
        Bind(library.avformat, api.avio_open, "avio_open");
        Bind(library.swscale, api.sws_freeContext, "sws_freeContext");
        Bind(library.swscale, api.sws_getCachedContext, "sws_getCachedContext");
        Bind(library.swscale, api.sws_scale, "sws_scale");
        // An empty error after the last lookup is the only sign of success, so one missing
        // function makes the whole of FFmpeg count as unavailable.
        l.ok = error.empty();
        return l;
    }();
    return loaded;
}

}  // namespace

// Leaves error untouched on success. The pointer refers to static storage, so callers may keep it
// and must not free it.
const Functions* Load(std::string& error) {
    Loaded& loaded = Open();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

// The future is static because one from std::async waits in its destructor: a temporary would
// block this call until the libraries were open. Further calls start nothing new, and a Load made
// meanwhile waits for the same opening.
void LoadSoon() {
    // Waited for at exit, if it is still running then.
    static const std::future<void> opening =
        std::async(std::launch::async, [] { static_cast<void>(Open()); });
}

const Functions& Api() {
    return Open().functions;
}

}  // namespace Engine::Ffmpeg
