#pragma once
// What the audio system needs from a mixer: voices that play one clip each. Implemented by
// OpenAL Soft (a sound device or a loopback renderer) and by a silent stand-in that only keeps
// time.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;

using VoiceId = std::uint32_t;

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    /// 0 when no more voices can be made.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Starts the clip from its beginning.
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                      const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Moves the mix on by `seconds` where time is ours to drive (loopback, silence); a sound
    /// device plays in real time and ignores it. Rendered frames are appended to `capture`
    /// when it is given.
    virtual void Advance(double seconds, std::vector<float>* capture) = 0;
    /// Frames per second of the rendered mix, 0 when nothing is rendered.
    virtual int SampleRate() const { return 0; }
    virtual int OutputChannels() const { return 0; }
};

}  // namespace Engine
