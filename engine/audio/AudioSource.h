#pragma once
// Plays clips on its object: one clip at a time with Play, any number over it with
// PlayOneShot. Sounds are flat (no position). A disabled source is silent.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// Takes effect at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    /// 0 to 1.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Playback speed: 2 plays an octave up in half the time. Kept between 0.01 and 10.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Starts the clip from its beginning, cutting off what the source was playing.
    void Play();
    /// Like Play, after `seconds` of real time.
    void PlayDelayed(float seconds);
    /// Plays `clip` once over whatever is playing, at Volume times `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Silences the clip and every one-shot.
    void Stop();
    /// Something from this source is sounding or waiting for a delayed start.
    bool IsPlaying() const;

    void Reflect(Reflector& r) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceSettings Settings() const;
    float Gain() const { return mute_ ? 0.0f : volume_; }
    void SettingsChanged();
    bool CanPlay(const char* what) const;
    void StartAfter(double delay);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    VoiceId voice_ = 0;
    bool everPlayed_ = false;  // until then the world's audio need not exist
};

}  // namespace Engine
