/*
 * Simulates playback without making any sound: Play puts a voice at the start of its clip, Advance
 * moves its position on, and a voice that does not loop stops once the position reaches the clip's
 * length. Calls for unknown voices are ignored.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace Engine {

VoiceId NullAudioBackend::CreateVoice() {
    // Ids begin at 1, leaving 0 free to mean no voice.
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                            const VoiceSettings& settings) {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !clip)
        return;
    it->second = Voice{std::move(clip), settings, 0.0, true};
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (const auto it = voices_.find(voice); it != voices_.end())
        it->second.playing = false;
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (const auto it = voices_.find(voice); it != voices_.end())
        it->second.settings = settings;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void NullAudioBackend::Advance(double seconds, std::vector<float>* /*capture*/) {
    for (auto& [id, voice] : voices_) {
        if (!voice.playing)
            continue;
        // Pitch scales the speed: at pitch 2 a clip of 1 second ends after 0.5 seconds of
        // advancing.
        voice.position += seconds * voice.settings.pitch;
        if (!voice.settings.loop && voice.position >= voice.clip->Length())
            voice.playing = false;
    }
}

}  // namespace Engine
