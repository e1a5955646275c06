/*
 * Schedules voices on a sound clock and passes them to whichever backend opened. AudioSource
 * reaches it through Of; starts without delay go straight to the backend, delayed ones wait in
 * pending_ until Advance reaches their time, and one-shots are listed in oneShots_ with the source
 * that asked. The frame-end hook calls Advance, which mixes up to each due start, then to the end
 * of the step, and finally frees finished one-shot voices. Voice 0 means no voice, and calls that
 * are given it do nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

std::atomic<AudioOutput> defaultOutput{AudioOutput::Loopback};

struct AudioState {
    std::unique_ptr<AudioSystem> system;
};

// Never returns null: a backend that fails to open is replaced by the silent one, and output is
// changed to Silent so that Output() reports what is really in use.
std::unique_ptr<AudioBackend> OpenBackend(AudioOutput& output) {
    std::unique_ptr<AudioBackend> backend;
    switch (output) {
        case AudioOutput::Device:
            backend = OpenAlBackend::OpenDevice();
            if (!backend)
                Log::Warning("No sound device could be opened; the game goes on without sound");
            break;
        case AudioOutput::Loopback:
            backend = OpenAlBackend::OpenLoopback(AudioSystem::LOOPBACK_SAMPLE_RATE);
            if (!backend)
                Log::Warning("Sound cannot be mixed in memory here; going on without sound");
            break;
        case AudioOutput::Silent:
            break;
    }
    if (!backend) {
        output = AudioOutput::Silent;
        backend = std::make_unique<NullAudioBackend>();
    }
    return backend;
}

}  // namespace

// OpenBackend reads output_ and may rewrite it through the reference, so output_ has to stay
// declared before backend_; the other way round it would be read before it is set.
AudioSystem::AudioSystem(World& world, AudioOutput output)
    : world_(world), output_(output), backend_(OpenBackend(output_)) {
    // After the cameras: what was started this frame sounds from now on.
    hook_ = world_.AddPhaseHook(FramePhase::FrameEnd,
                                [this] { Advance(world_.Clock().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    // The hook's callback holds this pointer, so it must not outlive the system.
    world_.RemovePhaseHook(hook_);
}

AudioSystem& AudioSystem::Of(World& world) {
    auto& state = world.StateOf<AudioState>();
    if (!state.system)
        state.system = std::make_unique<AudioSystem>(world, defaultOutput.load());
    return *state.system;
}

void AudioSystem::SetDefaultOutput(AudioOutput output) {
    defaultOutput.store(output);
}

AudioOutput AudioSystem::DefaultOutput() {
    return defaultOutput.load();
}

void AudioSystem::StartCapture() {
    capturing_ = true;
    capture_.clear();
}

std::vector<float> AudioSystem::TakeCapture() {
    std::vector<float> taken;
    taken.swap(capture_);
    return taken;
}

void AudioSystem::Advance(double seconds) {
    seconds = std::max(seconds, 0.0);
    std::vector<float>* capture = capturing_ ? &capture_ : nullptr;
    const double end = clock_ + seconds;
    // Delayed starts split the mix at their exact time.
    for (;;) {
        auto due = std::min_element(pending_.begin(), pending_.end(),
                                    [](const auto& a, const auto& b) { return a.at < b.at; });
        if (due == pending_.end() || due->at > end)
            break;
        const double until = std::max(due->at, clock_);
        backend_->Advance(until - clock_, capture);
        clock_ = until;
        // Moved out before the erase, which destroys the entry and invalidates the iterator.
        PendingStart start = std::move(*due);
        pending_.erase(due);
        backend_->Play(start.voice, std::move(start.clip), start.settings);
    }
    backend_->Advance(end - clock_, capture);
    clock_ = end;
    ReleaseFinishedOneShots();
}

VoiceId AudioSystem::CreateVoice() {
    const VoiceId voice = backend_->CreateVoice();
    if (voice)
        ++voices_;
    return voice;
}

void AudioSystem::DestroyVoice(VoiceId voice) {
    if (!voice)
        return;
    CancelPending(voice);
    backend_->DestroyVoice(voice);
    --voices_;
}

void AudioSystem::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                       const VoiceSettings& settings, double delay) {
    if (!voice || !clip)
        return;
    CancelPending(voice);
    if (delay > 0.0) {
        // The old sound is cut now, not when the delay ends. The start time is absolute on the
        // sound clock: a delay of 0.5 asked for at 2.0 is due at 2.5.
        backend_->Stop(voice);
        pending_.push_back({voice, std::move(clip), settings, clock_ + delay});
        return;
    }
    backend_->Play(voice, std::move(clip), settings);
}

void AudioSystem::Stop(VoiceId voice) {
    if (!voice)
        return;
    CancelPending(voice);
    backend_->Stop(voice);
}

void AudioSystem::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (!voice)
        return;
    backend_->Apply(voice, settings);
    // A waiting start holds its own copy of the settings, so a volume changed during the delay
    // must be written there too, or the clip would start at the old one.
    for (PendingStart& p : pending_) {
        if (p.voice == voice)
            p.settings = settings;
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    if (!voice)
        return false;
    return backend_->IsPlaying(voice) ||
           std::any_of(pending_.begin(), pending_.end(),
                       [voice](const PendingStart& p) { return p.voice == voice; });
}

void AudioSystem::PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float gain,
                              float pitch, float volumeScale) {
    if (!clip)
        return;
    const VoiceId voice = CreateVoice();
    if (!voice)
        return;
    backend_->Play(voice, std::move(clip), VoiceSettings{gain * volumeScale, pitch, false});
    oneShots_.push_back({owner, voice, volumeScale});
}

void AudioSystem::StopOneShots(const void* owner) {
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (it->owner == owner) {
            DestroyVoice(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

bool AudioSystem::OneShotPlaying(const void* owner) const {
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
        return shot.owner == owner && backend_->IsPlaying(shot.voice);
    });
}

void AudioSystem::ApplyToOneShots(const void* owner, float gain, float pitch) {
    for (const OneShot& shot : oneShots_) {
        // Each shot keeps its own scale: an owner gain of 0.5 and a scale of 0.6 give 0.3,
        // whatever the gain was before.
        if (shot.owner == owner)
            backend_->Apply(shot.voice, VoiceSettings{gain * shot.volumeScale, pitch, false});
    }
}

std::size_t AudioSystem::VoiceCount() const {
    return voices_;
}

void AudioSystem::ReleaseFinishedOneShots() {
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        // A one-shot is started as soon as its voice exists, so one that is not playing has ended
        // or could not start.
        if (!backend_->IsPlaying(it->voice)) {
            DestroyVoice(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::CancelPending(VoiceId voice) {
    std::erase_if(pending_, [voice](const PendingStart& p) { return p.voice == voice; });
}

}  // namespace Engine
