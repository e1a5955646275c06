/*
 * Loads sound files through libsndfile into 16-bit samples, with the channels interleaved.
 * LoadFile checks the file, opens it, checks its format and only then allocates and decodes; each
 * failure logs a warning and returns null. The constructor brings its arguments into range, so the
 * other methods can rely on them.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

// Ten minutes of stereo at 48 kHz; anything longer is not a game sound.
constexpr sf_count_t MAX_FRAMES = 48000LL * 60 * 10;
// Those frames uncompressed, with room for the header.
constexpr std::size_t MAX_FILE_BYTES = 256u << 20;

// Closes the handle on every way out of LoadFile. Copying is disabled because two copies would
// close it twice.
struct SoundFile {
    SF_INFO info{};  // before handle: sf_open fills it
    SNDFILE* handle = nullptr;
    explicit SoundFile(const std::filesystem::path& path)
        : handle(sf_open(path.c_str(), SFM_READ, &info)) {}
    ~SoundFile() {
        if (handle)
            sf_close(handle);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
};

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame: 5 stereo samples become 4.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

float AudioClip::Length() const {
    // The constructor replaces a frequency of 0 or less, so this never divides by zero.
    return static_cast<float>(FrameCount()) / static_cast<float>(frequency_);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    // The sound library opens by name and would wait on a FIFO.
    if (const Files::ReadResult check = Files::CheckFile(file, MAX_FILE_BYTES);
        check.status != Files::ReadStatus::Ok) {
        Log::Warning("Audio clip: " + check.error);
        return nullptr;
    }
    SoundFile sound(file);
    if (!sound.handle) {
        Log::Warning("Audio clip '" + file.string() +
                     "' could not be read: " + sf_strerror(nullptr));
        return nullptr;
    }
    const SF_INFO& info = sound.info;
    // Checked before the buffer is sized from these numbers. The largest clip allowed, 28,800,000
    // stereo frames, takes about 115 MB.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 ||
        info.frames > MAX_FRAMES) {
        Log::Warning("Audio clip '" + file.string() + "' has " + std::to_string(info.channels) +
                     " channels at " + std::to_string(info.samplerate) +
                     " Hz; clips must be mono or stereo and at most ten minutes long");
        return nullptr;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
    // Counts frames, not single samples, and converts other sample formats to 16 bits.
    const sf_count_t read = sf_readf_short(sound.handle, samples.data(), info.frames);
    if (read < 0) {
        Log::Warning("Audio clip '" + file.string() + "' is damaged");
        return nullptr;
    }
    // A file that ends early keeps what was decoded: 1000 stereo frames leave 2000 samples,
    // without silence behind them.
    samples.resize(static_cast<std::size_t>(read * info.channels));
    return std::make_shared<AudioClip>(file.stem().string(), info.samplerate, info.channels,
                                       std::move(samples));
}

}  // namespace Engine
