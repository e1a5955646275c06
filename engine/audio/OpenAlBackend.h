#pragma once
// OpenAL Soft behind the audio system: either the sound device, or a loopback device whose mix
// we render ourselves, frame by frame (headless runs, tests). Each voice is one OpenAL source
// that plays sounds flat, with no position.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenAlBackend : public AudioBackend {
public:
    /// Null when no sound device opens.
    static std::unique_ptr<OpenAlBackend> OpenDevice();
    /// Null when OpenAL cannot render into memory at this rate.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string_view Name() const override;
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
              const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double seconds, std::vector<float>* capture) override;
    int SampleRate() const override;
    int OutputChannels() const override;

private:
    struct Device;
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps its buffer in use
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    explicit OpenAlBackend(std::unique_ptr<Device> device);
    void MakeCurrent() const;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnusedBuffers();
    void ApplyTo(unsigned source, const VoiceSettings& settings);

    std::unique_ptr<Device> device_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId nextId_ = 1;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace Engine
