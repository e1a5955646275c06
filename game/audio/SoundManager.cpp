/*
 * Turns sound keys into clips through a cache and plays them on four kinds of source: one for
 * plain effects, one for music, one for the loop and a queue of reusable ones for pitched effects.
 * Awake must run first, since it finds or makes the effect and music sources and installs the
 * hooks through which the profile, buttons and state dump reach this object. Each play request
 * checks its preference switch before it looks up a clip. Effects and loops that really start are
 * also recorded for the dump.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/serialize/Resources.h"
#include "engine/ui/Button.h"
#include "game/economy/Profile.h"
#include "game/framework/Preference.h"

namespace Tavi {
namespace {

// Every button of the game answers a click with the same soft tap.
constexpr const char* BUTTON_SOUND = "button";

Engine::AudioSource* NewSource(Engine::SceneObject& object) {
    auto* source = object.AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

}  // namespace

void SoundManager::Reflect(Engine::Reflector& r) {
    r.Field("music", music);
    r.Field("list", list);
}

void SoundManager::Awake() {
    const auto sources = GetSceneObject().GetComponents<Engine::AudioSource>();
    // The order of the sources decides their role: the first plays effects, the second music. With
    // fewer than two, both are made new, even if one is already there.
    if (sources.size() < 2) {
        sfxPlayer = NewSource(GetSceneObject());
        musicPlayer = NewSource(GetSceneObject());
    } else {
        sfxPlayer = sources[0];
        musicPlayer = sources[1];
    }
    for (const std::string& key : list)
        LoadAudioClip(key);
    // The profile and the button system may call these hooks after this object is gone, so they
    // hold a Ref and do nothing once it is empty.
    Profile::SetSoundEffectPlayer([self = Engine::Ref<SoundManager>(this)](std::string_view key) {
        if (self)
            self->PlaySFX(std::string(key));
    });
    Engine::Button::SetClickListener(GetSceneObject().GetWorld(),
                                     [self = Engine::Ref<SoundManager>(this)](Engine::Button&) {
                                         if (self)
                                             self->PlaySFX(BUTTON_SOUND);
                                     });
    // The callback looks the manager up at dump time instead of capturing it, and gives an empty
    // array when there is none.
    dumpId = Engine::StateDump::Register("sounds", [] {
        const SoundManager* sound = SoundManager::Existing();
        return sound ? sound->DumpState() : nlohmann::ordered_json::array();
    });
}

SoundManager::~SoundManager() {
    // An id of 0 means Awake never registered a dump.
    if (dumpId != 0)
        Engine::StateDump::Remove(dumpId);
}

void SoundManager::Update() {
    // The key is tested too, so that a loop already stopped is not stopped again every frame.
    if (loopPlayer && !loopKey.empty() && !SfxOn())
        StopLoop();
}

void SoundManager::Remember(const std::string& key) {
    // Callers come here only after starting a sound, so requests refused by the switch or lacking
    // a clip leave no entry.
    played.push_back({key, Engine::AudioSystem::Of(GetSceneObject().GetWorld()).Clock()});
}

nlohmann::ordered_json SoundManager::DumpState() const {
    auto sounds = nlohmann::ordered_json::array();
    for (const PlayedSound& sound : played)
        sounds.push_back({{"key", sound.key}, {"time", sound.time}});
    return sounds;
}

void SoundManager::PlayLoop(const std::string& key) {
    // The same key is started again if its source has fallen silent; a different key takes over
    // the one loop source.
    if (!SfxOn() || (key == loopKey && LoopPlaying()))
        return;
    auto clip = GetAudioClip(key);
    if (!clip)
        return;
    if (!loopPlayer)
        loopPlayer = NewSource(GetSceneObject());
    loopKey = key;
    loopPlayer->SetClip(clip);
    loopPlayer->SetLoop(true);
    loopPlayer->Play();
    Remember(key);
}

void SoundManager::StopLoop() {
    // Clearing the key marks the loop as ended for Update, even when no source was ever made.
    loopKey.clear();
    if (loopPlayer)
        loopPlayer->Stop();
}

bool SoundManager::LoopPlaying() const {
    return loopPlayer && loopPlayer->IsPlaying();
}

bool SoundManager::SfxOn() {
    const Preference* preference = Preference::Instance();
    // Without a Preference instance the switch counts as off, so nothing plays.
    return preference && preference->SfxOn();
}

bool SoundManager::MusicOn() {
    const Preference* preference = Preference::Instance();
    return preference && preference->MusicOn();
}

std::shared_ptr<Engine::AudioClip> SoundManager::LoadAudioClip(const std::string& key) {
    if (dict.contains(key)) {
        Engine::Log::Warning("Sound '" + key + "' is already loaded");
        return nullptr;
    }
    auto clip = Engine::Resources::Load<Engine::AudioClip>(std::string(AUDIO_FOLDER) + key);
    // Failures are not cached, which is what lets GetAudioClip try a missing clip again.
    if (clip)
        dict.emplace(key, clip);
    return clip;
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetAudioClip(const std::string& key) {
    // The lookup comes first because LoadAudioClip warns and returns null for a key it already
    // holds.
    if (const auto it = dict.find(key); it != dict.end())
        return it->second;
    return LoadAudioClip(key);
}

void SoundManager::PlaySFX(const std::string& key) {
    if (!SfxOn())
        return;
    if (auto clip = GetAudioClip(key); clip && sfxPlayer) {
        sfxPlayer->PlayOneShot(clip);
        Remember(key);
    }
}

void SoundManager::PlaySFX(const std::string& key, float pitch) {
    if (!SfxOn())
        return;
    auto clip = GetAudioClip(key);
    if (!clip)
        return;
    // Pitch belongs to the whole source, so an effect with its own pitch cannot share the plain
    // effects source.
    Engine::AudioSource* source = FreePitchedSource();
    source->SetPitch(pitch);
    source->PlayOneShot(clip);
    Remember(key);
    // A slowed effect outlasts its clip's length; the source waits until it has finished, so
    // that the next effect does not bend the pitch of one still sounding.
    const float seconds = clip->Length() * std::max(1.0f, 1.0f / source->Pitch());
    // A 2 s clip at pitch 0.5 is held for 2 * 2 = 4 s; at pitch 2 the factor stays at 1 and it is
    // held for the full 2 s.
    StartRoutine(ReturnWhenDone(source, seconds));
}

Engine::AudioSource* SoundManager::FreePitchedSource() {
    while (!pitchedSfxPlayers.empty()) {
        Engine::Ref<Engine::AudioSource> source = pitchedSfxPlayers.front();
        // Taking the source out of the queue reserves it until ReturnWhenDone puts it back.
        // Entries whose source has been destroyed are dropped on the way, and a new source is made
        // only when none is left.
        pitchedSfxPlayers.pop_front();
        if (source)
            return source.Get();
    }
    return NewSource(GetSceneObject());
}

Engine::Routine SoundManager::ReturnWhenDone(Engine::Ref<Engine::AudioSource> source,
                                             float seconds) {
    co_await Engine::WaitSecondsRealtime{seconds};
    // The source may have died during the wait; it is queued regardless, as FreePitchedSource
    // skips empty references.
    pitchedSfxPlayers.push_back(source);
}

void SoundManager::PlayMusic(const std::string& key, bool loop, float delay) {
    if (!MusicOn() || key == currentMusicKey)
        return;
    // The key is stored before the clip is looked up, so it stands for the track asked for, and
    // asking again returns early until StopMusic clears it.
    currentMusicKey = key;
    auto clip = GetAudioClip(key);
    if (!clip || !musicPlayer)
        return;
    musicPlayer->SetClip(clip);
    musicPlayer->PlayDelayed(delay);
    musicPlayer->SetLoop(loop);
}

void SoundManager::StopMusic() {
    currentMusicKey.clear();
    if (musicPlayer)
        musicPlayer->Stop();
}

void SoundManager::ResumeMusic() {
    // A track ended by StopMusic has no key any more and is not revived here.
    if (MusicOn() && !currentMusicKey.empty() && musicPlayer && !musicPlayer->IsPlaying())
        musicPlayer->Play();
}

void SoundManager::SetLoopMusic(bool value) {
    if (musicPlayer)
        musicPlayer->SetLoop(value);
}

}  // namespace Tavi
