#pragma once
// Silence that keeps time: voices report playing for as long as their clip would sound.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class NullAudioBackend : public AudioBackend {
public:
    std::string_view Name() const override { return "silent"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
              const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double seconds, std::vector<float>* capture) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;  // seconds into the clip
        bool playing = false;
    };

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace Engine
