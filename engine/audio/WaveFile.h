#pragma once
// Writes a rendered mix to a 16-bit PCM WAV file, so a headless run can be listened to and
// measured afterwards.

#include <string>
#include <vector>

namespace Engine {

class WaveFile {
public:
    /// `frames` interleaved, `channels` samples per frame in -1..1 (louder ones are clipped).
    /// False, with a warning, when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& frames, int channels,
                      int sampleRate);
};

}  // namespace Engine
