/*
 * Turns play calls and setting changes on a component into calls on the AudioSystem of its world.
 * Play and PlayDelayed go through StartAfter to one reusable voice, while one-shots get voices of
 * their own that the system finds again by this source's address. Setters store a corrected value
 * and push it to whatever is sounding through SettingsChanged. everPlayed_ gates the calls that
 * would otherwise create the world's audio, and OnDestroy has to give the voices back because the
 * destructor does not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 10.0f;

// Infinite and NaN values become 1, since clamping alone would let a NaN through; 1.5 also ends as
// 1, and -0.2 as 0.
float ValidVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float ValidPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
}

}  // namespace

AudioSource::~AudioSource() = default;

void AudioSource::SetVolume(float volume) {
    volume_ = ValidVolume(volume);
    SettingsChanged();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch < MIN_PITCH || pitch > MAX_PITCH)
        Log::Warning("Audio source '" + Name() + "': pitch " + std::to_string(pitch) +
                     " is kept between 0.01 and 10");
    pitch_ = ValidPitch(pitch);
    SettingsChanged();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    SettingsChanged();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    SettingsChanged();
}

VoiceSettings AudioSource::Settings() const {
    return {Gain(), pitch_, loop_};
}

// Before the first play there is nothing to update, and asking for the AudioSystem would create
// it. One-shots take only gain and pitch, as they never loop.
void AudioSource::SettingsChanged() {
    if (!everPlayed_)
        return;
    AudioSystem& audio = AudioSystem::Of(GetSceneObject().GetWorld());
    if (voice_)
        audio.Apply(voice_, Settings());
    audio.ApplyToOneShots(this, Gain(), pitch_);
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled())
        return true;
    Log::Warning(std::string("Can not ") + what + " a disabled audio source ('" + Name() + "')");
    return false;
}

void AudioSource::StartAfter(double delay) {
    if (!clip_)
        return;
    everPlayed_ = true;
    AudioSystem& audio = AudioSystem::Of(GetSceneObject().GetWorld());
    // The voice is made at the first start and kept for later ones. If none could be had it stays
    // 0, the system ignores the start, and the next one tries again.
    if (!voice_)
        voice_ = audio.CreateVoice();
    audio.Play(voice_, clip_, Settings(), delay);
}

void AudioSource::Play() {
    if (CanPlay("play"))
        StartAfter(0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (CanPlay("play"))
        StartAfter(std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay("play a one-shot on"))
        return;
    // Negative scales become 0 but there is no upper limit: volume 0.5 with scale 3 asks for a
    // gain of 1.5.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    everPlayed_ = true;
    AudioSystem::Of(GetSceneObject().GetWorld()).PlayOneShot(this, clip, Gain(), pitch_, scale);
}

void AudioSource::Stop() {
    if (!everPlayed_)
        return;
    AudioSystem& audio = AudioSystem::Of(GetSceneObject().GetWorld());
    audio.Stop(voice_);
    audio.StopOneShots(this);
}

bool AudioSource::IsPlaying() const {
    if (!everPlayed_)
        return false;
    const AudioSystem& audio = AudioSystem::Of(GetSceneObject().GetWorld());
    return audio.IsPlaying(voice_) || audio.OneShotPlaying(this);
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clip_);
    r.Field("volume", volume_);
    r.Field("pitch", pitch_);
    r.Field("loop", loop_);
    r.Field("mute", mute_);
    r.Field("playOnAwake", playOnAwake_);
    // Loading writes the fields directly, past the setters, so the limits are applied here.
    if (r.IsLoading()) {
        volume_ = ValidVolume(volume_);
        pitch_ = ValidPitch(pitch_);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!everPlayed_)
        return;
    AudioSystem& audio = AudioSystem::Of(GetSceneObject().GetWorld());
    audio.StopOneShots(this);
    audio.DestroyVoice(voice_);
    voice_ = 0;
}

}  // namespace Engine
