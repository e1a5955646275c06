/*
 * Plays voices as OpenAL sources inside a context of its own. OpenDevice and OpenLoopback build a
 * Device and hand it to the private constructor only when everything opened. Play finds or uploads
 * the clip's samples through BufferFor, attaches that buffer to the voice's source and starts it;
 * voices playing the same clip share one buffer. The AL calls act on the current context, so the
 * public methods call MakeCurrent before them, and the helpers ApplyTo, BufferFor and
 * DropUnusedBuffers count on their caller having done so.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

// Owns the device and context, so a half-opened one is cleaned up when an opening function returns
// early.
struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    ~Device() {
        if (context) {
            // A context must stop being the current one before it is destroyed, and the device can
            // be closed only when its contexts are gone.
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
    }
};

namespace {

constexpr int LOOPBACK_CHANNELS = 2;
// Sounds play flat, without effects: voices need no effect sends, each of which would add its
// filters and gains to every one of the 256 voices the context keeps from the start.
constexpr ALCint EFFECT_SENDS = 0;

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice() {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device)
        return nullptr;
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, EFFECT_SENDS, 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context)
        return nullptr;
    ALCint frequency = 0;
    alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &frequency);
    device->sampleRate = frequency;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
    if (sampleRate <= 0 || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    // The loopback functions belong to an extension, so their addresses are looked up at run time
    // and opening fails if one is absent.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isFormatSupported || !renderSamples)
        return nullptr;
    auto device = std::make_unique<Device>();
    device->device = openLoopback(nullptr);
    if (!device->device ||
        !isFormatSupported(device->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        return nullptr;
    // The context must use the very format that was asked about above, because Advance hands the
    // renderer a buffer of interleaved stereo floats.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate,
                                 ALC_MAX_AUXILIARY_SENDS,  EFFECT_SENDS,    0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context)
        return nullptr;
    device->loopback = true;
    device->sampleRate = sampleRate;
    device->renderSamples = renderSamples;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

// Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
// device_ is destroyed after this body, so the context still exists for these calls.
OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    for (auto& [id, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.buffer);
}

std::string_view OpenAlBackend::Name() const {
    return device_->loopback ? "loopback" : "device";
}

// The current context is global to the process; several worlds (tests) may each hold one.
void OpenAlBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != device_->context)
        alcMakeContextCurrent(device_->context);
}

VoiceId OpenAlBackend::CreateVoice() {
    MakeCurrent();
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("No more sound voices; a sound is dropped");
        return 0;
    }
    // Flat sound: at the listener, never attenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{source, nullptr});
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    MakeCurrent();
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

void OpenAlBackend::ApplyTo(unsigned source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, settings.gain);
    alSourcef(source, AL_PITCH, settings.pitch);
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                         const VoiceSettings& settings) {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !clip)
        return;
    MakeCurrent();
    const unsigned buffer = BufferFor(clip);
    if (!buffer)
        return;
    const ALuint source = it->second.source;
    // OpenAL does not let the buffer of a playing source be changed, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Replaced only once the source has left the old buffer: as long as the voice holds the old
    // clip, DropUnusedBuffers leaves that buffer alone.
    it->second.clip = std::move(clip);
    ApplyTo(source, settings);
    alSourcePlay(source);
}

void OpenAlBackend::Stop(VoiceId voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    MakeCurrent();
    alSourceStop(it->second.source);
}

void OpenAlBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    const auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    MakeCurrent();
    ApplyTo(it->second.source, settings);
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end())
        return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Returns the AL buffer for the clip, uploading it on first use, or 0 when the upload fails. The
// map is keyed by address but holds only weak pointers, so the cache does not keep clips alive; an
// entry counts only if its weak pointer still leads to this same clip.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    const auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip)
            return it->second.buffer;
        alDeleteBuffers(1, &it->second.buffer);  // a dead clip's, at a reused address
        buffers_.erase(it);
    }
    // Uploading a new clip is also the moment when buffers of clips that are gone are freed.
    DropUnusedBuffers();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->Samples();
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio clip '" + clip->Name() + "' could not be handed to the mixer");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

// A clip nobody holds any more is not attached to any voice either (voices hold theirs).
void OpenAlBackend::DropUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlBackend::Advance(double seconds, std::vector<float>* capture) {
    // A real device mixes by itself in real time, so there is nothing to render and capture stays
    // untouched.
    if (!device_->loopback || seconds <= 0.0)
        return;
    // Fractions of a frame carry over so that the mix keeps pace with the clock. At 44100 Hz a
    // step of 1/144 s is 306.25 frames: 306 are rendered and 0.25 waits, so about every fourth
    // step renders 307.
    pendingFrames_ += seconds * device_->sampleRate;
    const auto frames = static_cast<std::size_t>(std::floor(pendingFrames_));
    if (frames == 0)
        return;
    pendingFrames_ -= static_cast<double>(frames);
    MakeCurrent();
    // Rendering is what moves loopback sources on, so it happens even when nobody captures.
    // Captured frames are appended, while scratch_ is overwritten from its start each time.
    std::vector<float>& out = capture ? *capture : scratch_;
    const std::size_t start = capture ? out.size() : 0;
    out.resize(start + frames * LOOPBACK_CHANNELS);
    device_->renderSamples(device_->device, out.data() + start, static_cast<ALCsizei>(frames));
}

int OpenAlBackend::SampleRate() const {
    return device_->loopback ? device_->sampleRate : 0;
}

int OpenAlBackend::OutputChannels() const {
    return device_->loopback ? LOOPBACK_CHANNELS : 0;
}

}  // namespace Engine
