/*
 * Writes interleaved float samples to a 16-bit WAV file through libsndfile, returning true only if
 * every whole frame was written and logging a warning otherwise.
 */
#include "engine/audio/WaveFile.h"

#include <sndfile.h>

#include "engine/core/Log.h"

namespace Engine {

bool WaveFile::Write(const std::string& path, const std::vector<float>& frames, int channels,
                     int sampleRate) {
    // An OpenAL backend that is not a loopback reports 0 for both values; the check also keeps the
    // division below from dividing by 0.
    if (channels <= 0 || sampleRate <= 0) {
        Log::Warning("WaveFile: no sound was rendered for " + path);
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        Log::Warning("WaveFile: cannot write " + path + ": " + sf_strerror(nullptr));
        return false;
    }
    // Floats beyond full scale are clipped rather than wrapped round.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Counts whole frames: 7 samples in 2 channels make 3, and the last sample is left out.
    const sf_count_t count = static_cast<sf_count_t>(frames.size() / channels);
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    sf_close(file);
    if (!written)
        Log::Warning("WaveFile: writing " + path + " failed");
    return written;
}

}  // namespace Engine
