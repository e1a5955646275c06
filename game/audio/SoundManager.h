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

protected:
    void Awake() override;

private:
    static bool SfxOn();
    static bool MusicOn();
    Engine::AudioSource* FreePitchedSource();
    Engine::Routine ReturnWhenDone(Engine::Ref<Engine::AudioSource> source, float seconds);

    Engine::Ref<Engine::AudioSource> sfxPlayer;
    Engine::Ref<Engine::AudioSource> musicPlayer;
    std::string currentMusicKey;
    std::shared_ptr<Engine::AudioClip> music;  // authored slot; nothing reads it
    std::deque<Engine::Ref<Engine::AudioSource>> pitchedSfxPlayers;
    std::vector<std::string> list;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> dict;
};

}  // namespace Tavi
