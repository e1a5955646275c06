#pragma once
// The sound of one World: it owns the mixer and moves it on at the end of every frame by the
// frame's unscaled time, so sound ignores the time scale. Where the mix goes is chosen when the
// world first plays something: the sound device (a windowed game), a loopback renderer that
// mixes in memory (headless runs and tests), or silence that only keeps time. A device that
// does not open falls back to silence: the game never fails for lack of sound.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class AudioClip;
class World;

enum class AudioOutput { Device, Loopback, Silent };

class AudioSystem {
public:
    static constexpr int LOOPBACK_SAMPLE_RATE = 44100;

    AudioSystem(World& world, AudioOutput output);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The sound of `world`, created on first use with the default output.
    static AudioSystem& Of(World& world);
    /// Output for worlds that start sound from now on; Loopback unless the game has a window.
    static void SetDefaultOutput(AudioOutput output);
    static AudioOutput DefaultOutput();

    /// What actually plays (a device that failed to open shows as Silent).
    AudioOutput Output() const { return output_; }
    std::string_view BackendName() const { return backend_->Name(); }
    /// Of the rendered mix; 0 unless the output is Loopback.
    int SampleRate() const { return backend_->SampleRate(); }
    int OutputChannels() const { return backend_->OutputChannels(); }

    /// From now on every rendered frame is kept (interleaved, OutputChannels per frame).
    void StartCapture();
    /// The frames kept since StartCapture; capture goes on.
    std::vector<float> TakeCapture();

    /// Moves sound on by `seconds`; the world does it once per frame.
    void Advance(double seconds);
    /// Seconds of sound advanced so far.
    double Clock() const { return clock_; }

    // Voices, for AudioSource.
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    /// Starts the clip after `delay` seconds of sound time (at once for 0).
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
              double delay = 0.0);
    void Stop(VoiceId voice);
    void Apply(VoiceId voice, const VoiceSettings& settings);
    /// Playing or waiting for a delayed start.
    bool IsPlaying(VoiceId voice) const;

    /// Plays a clip once on a voice of its own that goes away when the clip ends; `owner`
    /// names the source that asked. Its gain is the owner's gain times `volumeScale`.
    void PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float gain,
                     float pitch, float volumeScale);
    void StopOneShots(const void* owner);
    bool OneShotPlaying(const void* owner) const;
    /// The owner's gain or pitch changed.
    void ApplyToOneShots(const void* owner, float gain, float pitch);
    std::size_t VoiceCount() const;

private:
    struct PendingStart {
        VoiceId voice;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double at;
    };
    struct OneShot {
        const void* owner;
        VoiceId voice;
        float volumeScale;
    };

    void ReleaseFinishedOneShots();
    void CancelPending(VoiceId voice);

    World& world_;
    AudioOutput output_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<PendingStart> pending_;
    std::vector<OneShot> oneShots_;
    std::size_t voices_ = 0;
    double clock_ = 0.0;
    bool capturing_ = false;
    std::vector<float> capture_;
    int hook_ = 0;
};

}  // namespace Engine
