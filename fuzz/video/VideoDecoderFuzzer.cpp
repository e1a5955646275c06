// The video decoder on arbitrary file contents, as a downloaded clip would reach it: open,
// decode a bounded number of pictures, rewind, decode again. Every picture must have the size
// the decoder announced.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace {

constexpr int MAX_PICTURES = 16;

const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("video-fuzz-" + std::to_string(getpid()) + ".bin");
    return file;
}

void DecodeSome(Engine::VideoDecoder& decoder) {
    Engine::VideoFrame frame;
    for (int i = 0; i < MAX_PICTURES && decoder.NextFrame(frame); ++i) {
        if (frame.width != decoder.Width() || frame.height != decoder.Height() ||
            frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    std::string error;
    auto decoder = Engine::VideoDecoder::Open(ScratchFile(), error);
    if (!decoder)
        return 0;
    DecodeSome(*decoder);
    if (decoder->Rewind())
        DecodeSome(*decoder);
    return 0;
}
