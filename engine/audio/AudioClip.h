#pragma once
// A sound in memory: 16-bit samples, mono or stereo, read from a WAV or OGG file. Clips of the
// game are resources ("Audio/success"), loaded through Resources.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resource.h"

namespace Engine {

class AudioClip : public Resource {
public:
    /// Interleaved samples; `channels` is 1 or 2 and `frequency` positive.
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return name_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Seconds at pitch 1.
    float Length() const;
    const std::vector<std::int16_t>& Samples() const { return samples_; }

    /// Null, with a warning, when the file is missing or not a sound libsndfile reads.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace Engine
