/*
 * Tone builds a clip and WriteWav a file for the code under test to play or load, while
 * AudibleSpan, Rms and Peak measure a captured mix. The measuring functions expect interleaved
 * stereo, left and right in turn, and those that deal in seconds assume the rate RATE. A frame
 * therefore starts at twice its number in the sample vector.
 */
#pragma once
// Sounds to play and ways to measure what the loopback mix made of them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Frosting::Testing {

constexpr int RATE = 44100;

/// A sine tone at `amplitude` (0-1 of full scale).
inline std::shared_ptr<Engine::AudioClip> Tone(float seconds, float hz, float amplitude = 0.5f,
                                               int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * RATE);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // The scale of 32767 keeps amplitudes up to 1 within 16 bits; an amplitude of 0.5 peaks at
        // about 16383. Each channel gets the same value.
        const float v = amplitude * std::sin(2.0f * Engine::Mathf::PI * hz * i / RATE);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<std::int16_t>(v * 32767.0f));
    }
    return std::make_shared<Engine::AudioClip>("tone", RATE, channels, std::move(samples));
}

/// The first and last frame louder than `threshold` in an interleaved stereo mix.
struct Span {
    std::size_t first = 0;
    std::size_t last = 0;
    // Both ends belong to the span, hence the + 1: frames 0 to 22049 are 22050 frames, or 0.5 s.
    double Seconds() const { return static_cast<double>(last - first + 1) / RATE; }
    double StartSeconds() const { return static_cast<double>(first) / RATE; }
};

// Empty when no frame passes the threshold. Quiet stretches in between, such as a sine's zero
// crossings, do not end the span, because the last frame keeps moving on.
inline std::optional<Span> AudibleSpan(const std::vector<float>& mix, float threshold = 0.01f) {
    std::optional<Span> span;
    for (std::size_t frame = 0; frame * 2 + 1 < mix.size(); ++frame) {
        const float loudness = std::max(std::abs(mix[frame * 2]), std::abs(mix[frame * 2 + 1]));
        if (loudness <= threshold)
            continue;
        if (!span)
            span = Span{frame, frame};
        span->last = frame;
    }
    return span;
}

/// Root mean square of both channels between two times, in seconds.
inline float Rms(const std::vector<float>& mix, double from, double to) {
    // Rounded down to a whole frame before doubling, so the window starts on a left sample: 0.5 s
    // is frame 22050, index 44100. Times past the end are cut to the mix, and an empty window
    // gives 0 instead of dividing by zero.
    const auto begin = std::min(mix.size(), static_cast<std::size_t>(from * RATE) * 2);
    const auto end = std::min(mix.size(), static_cast<std::size_t>(to * RATE) * 2);
    if (end <= begin)
        return 0.0f;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(mix[i]) * mix[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

// Skipping the first frames lets a test leave out a short fade: 256 frames are about 5.8 ms.
// Starting past the end gives 0.
inline float Peak(const std::vector<float>& mix, std::size_t fromFrame = 0) {
    float peak = 0.0f;
    for (std::size_t i = fromFrame * 2; i < mix.size(); ++i)
        peak = std::max(peak, std::abs(mix[i]));
    return peak;
}

/// A minimal PCM WAV file, 16-bit.
inline void WriteWav(const std::filesystem::path& path, int channels, int rate,
                     const std::vector<std::int16_t>& samples) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const auto put32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    const auto put16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36, plus the samples.
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: stereo at 22050 Hz gives 88200 and 4.
    put32(static_cast<std::uint32_t>(rate * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    std::fwrite("data", 1, 4, f);
    put32(bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

}  // namespace Frosting::Testing
