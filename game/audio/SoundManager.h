#pragma once
// The game's sound player: effects by key and one music track, each clip loaded once from
// "Audio/" + key. Effects play only while the player's sound switch is on, music only while
// the music switch is on (Preference). Pitched effects get sources of their own, recycled
// once their sound is over, so several can overlap.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Tavi {

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr std::string_view AUDIO_FOLDER = "Audio/";

    /// Loads "Audio/" + key into the cache. None when it is missing, unreadable or already
    /// cached under that key.
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& key);
    /// The cached clip, else LoadAudioClip; a missing clip is tried again next time.
    std::shared_ptr<Engine::AudioClip> GetAudioClip(const std::string& key);

    /// Once on the effects source, over whatever it is playing.
    void PlaySFX(const std::string& key);
    /// On a recycled source of its own at `pitch`.
    void PlaySFX(const std::string& key, float pitch);

    /// Loops `key` on a source of its own (piping cream) until StopLoop; asking for the loop
    /// already playing keeps it going. Behind the sound switch like every effect, and stopped
    /// when the switch goes off.
    void PlayLoop(const std::string& key);
    void StopLoop();
    bool LoopPlaying() const;

    /// Effects and loops started so far, with the sound clock's time when they started.
    struct PlayedSound {
        std::string key;
        double time;
    };
    const std::vector<PlayedSound>& Played() const { return played; }

    /// Starts the track after `delay` seconds unless it is the one already asked for.
    void PlayMusic(const std::string& key, bool loop, float delay);
    void StopMusic();
    void ResumeMusic();
    void SetLoopMusic(bool value);
    bool MusicPlaying() const { return !currentMusicKey.empty(); }

    const std::string& CurrentMusicKey() const { return currentMusicKey; }
    Engine::AudioSource* SfxPlayer() const { return sfxPlayer.Get(); }
    Engine::AudioSource* MusicPlayer() const { return musicPlayer.Get(); }
    const std::deque<Engine::Ref<Engine::AudioSource>>& PitchedSfxPlayers() const {
        return pitchedSfxPlayers;
    }
    std::size_t CachedClipCount() const { return dict.size(); }

    void Reflect(Engine::Reflector& r) override;

    ~SoundManager() override;

protected:
    void Awake() override;
    void Update() override;

private:
    static bool SfxOn();
    static bool MusicOn();
    Engine::AudioSource* FreePitchedSource();
    Engine::Routine ReturnWhenDone(Engine::Ref<Engine::AudioSource> source, float seconds);
    void Remember(const std::string& key);
    nlohmann::ordered_json DumpState() const;

    Engine::Ref<Engine::AudioSource> sfxPlayer;
    Engine::Ref<Engine::AudioSource> musicPlayer;
    std::string currentMusicKey;
    std::shared_ptr<Engine::AudioClip> music;  // authored slot; nothing reads it
    std::deque<Engine::Ref<Engine::AudioSource>> pitchedSfxPlayers;
    std::vector<std::string> list;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> dict;
    Engine::Ref<Engine::AudioSource> loopPlayer;
    std::string loopKey;
    std::vector<PlayedSound> played;
    int dumpId = 0;
};

}  // namespace Tavi
