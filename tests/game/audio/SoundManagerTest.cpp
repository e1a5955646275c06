/*
 * Checks which audio source the sound manager plays a sound on, when it loads a clip, and what the
 * two sound preferences hold back. The fixture gives each test a world, an own data folder and the
 * manager's singleton, with both preferences on. Time passes only through Run, which ticks the
 * world in steps of 0.02 s, so sounds end and sources come free only there. The tests then read
 * the sources, the voice count, the clip cache and the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "game/audio/SoundComponents.h"
#include "game/audio/SoundManager.h"
#include "game/framework/Preference.h"

using namespace Engine;
using Tavi::Preference;
using Tavi::SoundManager;

namespace {

// The world is a member, so it already stands when SetUp asks for the singletons.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs at the same time out of each other's folder. Clearing
        // it first removes what a broken-off run with the same name left behind.
        folder = std::filesystem::temp_directory_path() /
                 ("frosting-sound-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
        RegisterAudioComponents();
        Tavi::RegisterSoundComponents();
        Preference::Instance()->SetSfxOn(true);
        Preference::Instance()->SetMusicOn(true);
        sound = SoundManager::Instance();
    }
    void TearDown() override {
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }
    void Run(double seconds) {
        // The small margin keeps rounding in the sum of steps from adding a tick: Run(0.1) ticks
        // five times. A time that is no multiple of 0.02 is rounded up, so 0.05 gives three ticks.
        for (double t = 0; t < seconds - 1e-6; t += 0.02)
            world.Tick(0.02f);
    }
    // Counts the effects and music sources too, so sources added for pitched effects show as
    // anything above two.
    std::size_t SourceCount() const {
        return sound->GetSceneObject().GetComponents<AudioSource>().size();
    }

    std::filesystem::path folder;
    World world;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, CreatesItselfWithAnEffectsAndAMusicSource) {
    EXPECT_EQ(sound->GetSceneObject().Name(), "Tavi.SoundManager (Singleton)");
    EXPECT_EQ(SourceCount(), 2u);
    EXPECT_NE(sound->SfxPlayer(), sound->MusicPlayer());
    EXPECT_FALSE(sound->MusicPlaying());
}

// One authored source is not enough for two roles: the manager leaves it alone and adds two,
// making three. The list names "success" twice, which gives two cached clips and one warning.
TEST_F(SoundManagerTest, PlacedManagerAddsTwoSourcesBesideALoneOneAndPreloadsItsList) {
    DestroyImmediate(&sound->GetSceneObject());  // the placed one below stands in the scene
    LogCapture log;
    const auto placed = Template::Parse(R"({
      "name": "Sound",
      "components": [
        {"type": "Engine.AudioSource", "fields": {"playOnAwake": false}},
        {"type": "Tavi.SoundManager", "fields": {"list": ["success", "equip", "success"]}}]
    })",
                                        "Sound.json");
    SceneObject* object = Instantiate(placed);
    auto* manager = object->GetComponent<SoundManager>();
    const auto sources = object->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(manager->SfxPlayer(), sources[1]);  // the lone authored source plays nothing
    EXPECT_EQ(manager->MusicPlayer(), sources[2]);
    EXPECT_EQ(manager->CachedClipCount(), 2u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "already loaded"), 1u);
}

// The roles follow the order in which the sources were added: the first plays effects, the second
// music.
TEST_F(SoundManagerTest, TwoAuthoredSourcesAreUsedAsTheyStand) {
    DestroyImmediate(&sound->GetSceneObject());
    world.BeginLifecycleBatch();  // wakes the manager after both sources are there
    SceneObject* object = SceneObject::Create("Sound");
    auto* first = object->AddComponent<AudioSource>();
    auto* second = object->AddComponent<AudioSource>();
    auto* manager = object->AddComponent<SoundManager>();
    world.EndLifecycleBatch();
    EXPECT_EQ(manager->SfxPlayer(), first);
    EXPECT_EQ(manager->MusicPlayer(), second);
    EXPECT_EQ(object->GetComponents<AudioSource>().size(), 2u);
}

TEST_F(SoundManagerTest, ClipsAreLoadedOnceAndMissingOnesAreTriedAgain) {
    const auto clip = sound->GetAudioClip("coin_collect");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ResourcePath(), "Audio/coin_collect");
    EXPECT_EQ(sound->GetAudioClip("coin_collect"), clip);
    EXPECT_FALSE(sound->LoadAudioClip("coin_collect"));  // already cached

    LogCapture log;
    EXPECT_FALSE(sound->GetAudioClip("trumpet"));
    EXPECT_FALSE(sound->GetAudioClip("trumpet"));
    // A miss is not remembered, so each request looks again and warns again, and the cache still
    // holds only the coin clip.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // asked for twice, looked for twice
    EXPECT_EQ(sound->CachedClipCount(), 1u);
}

TEST_F(SoundManagerTest, EffectsOverlapOnTheEffectsSource) {
    AudioSystem& audio = AudioSystem::Of(world);
    // Taken before playing, so the test counts only the voices it adds itself.
    const std::size_t voices = audio.VoiceCount();
    sound->PlaySFX("success");
    sound->PlaySFX("coin_collect");
    EXPECT_EQ(audio.VoiceCount(), voices + 2);
    EXPECT_TRUE(sound->SfxPlayer()->IsPlaying());
    Run(0.6);
    EXPECT_TRUE(sound->SfxPlayer()->IsPlaying());  // success still rings, coin is over
    EXPECT_EQ(audio.VoiceCount(), voices + 1);
}

// The empty cache shows that the switch is asked before the clip is looked up, and the unchanged
// source count shows the same for the pitched call.
TEST_F(SoundManagerTest, WithTheSoundSwitchOffEffectsNeitherPlayNorLoad) {
    Preference::Instance()->SetSfxOn(false);
    sound->PlaySFX("success");
    sound->PlaySFX("equip", 1.5f);
    EXPECT_FALSE(sound->SfxPlayer()->IsPlaying());
    EXPECT_EQ(sound->CachedClipCount(), 0u);
    EXPECT_EQ(SourceCount(), 2u);
}

TEST_F(SoundManagerTest, TheLoopKeepsPlayingUntilStoppedAndEndsWhenSoundIsSwitchedOff) {
    sound->PlayLoop("piping");
    Run(2.5);  // longer than the clip: it wraps round
    EXPECT_TRUE(sound->LoopPlaying());
    sound->PlayLoop("piping");  // asked again while flowing: not restarted
    // Played() lists the starts: the repeated call left it at one, the start after StopLoop makes
    // it two, and the call with the switch off adds nothing.
    ASSERT_EQ(sound->Played().size(), 1u);
    sound->StopLoop();
    EXPECT_FALSE(sound->LoopPlaying());

    sound->PlayLoop("piping");
    Preference::Instance()->SetSfxOn(false);
    Run(0.1);
    EXPECT_FALSE(sound->LoopPlaying());
    sound->PlayLoop("piping");
    EXPECT_FALSE(sound->LoopPlaying());
    EXPECT_EQ(sound->Played().size(), 2u);
}

// Each pitched effect takes a source of its own, since pitch belongs to the source and changing it
// would bend sounds already playing there. Three at once bring the count from two to five.
TEST_F(SoundManagerTest, PitchedEffectsGrowThePoolAndReuseTheFirstFreedSource) {
    for (float pitch : {1.0f, 1.2f, 1.5f})
        sound->PlaySFX("coin_collect", pitch);
    EXPECT_EQ(SourceCount(), 5u);
    const auto extra = sound->GetSceneObject().GetComponents<AudioSource>();
    // The pool lists only the free sources, so it is empty while the three are sounding.
    EXPECT_TRUE(sound->PitchedSfxPlayers().empty());
    EXPECT_FLOAT_EQ(extra[4]->Pitch(), 1.5f);

    world.Clock().timeScale = 0.0f;  // the wait runs on real time
    Run(0.5);                        // the clip is 0.42 s long
    ASSERT_EQ(sound->PitchedSfxPlayers().size(), 3u);
    // The first source added is the first in the pool, although its clip sounds longest: 0.42 s at
    // pitch 1.0 against 0.28 s at 1.5.
    EXPECT_EQ(sound->PitchedSfxPlayers().front().Get(), extra[2]);

    sound->PlaySFX("equip", 0.9f);
    EXPECT_EQ(SourceCount(), 5u);
    EXPECT_FLOAT_EQ(extra[2]->Pitch(), 0.9f);
    EXPECT_TRUE(extra[2]->IsPlaying());
    // The reused source has left the pool, so two of three remain.
    EXPECT_EQ(sound->PitchedSfxPlayers().size(), 2u);
}

// At pitch 0.5 the clip lasts twice its length, 0.84 s for 0.42 s. The first check comes after
// about 0.48 s, the second after about 0.9 s.
TEST_F(SoundManagerTest, ASlowedEffectKeepsItsSourceUntilItHasFinished) {
    const float length = sound->GetAudioClip("coin_collect")->Length();
    sound->PlaySFX("coin_collect", 0.5f);
    Run(length + 0.06);
    EXPECT_TRUE(sound->PitchedSfxPlayers().empty());  // still sounding at half speed
    Run(length);
    EXPECT_EQ(sound->PitchedSfxPlayers().size(), 1u);
}

// The current key outlives the sound. PlayMusic does nothing while the key is the same, even after
// the track has ended; StopMusic clears the key, and only then does the same name start again.
TEST_F(SoundManagerTest, MusicPlaysOnceAndTheSameKeyNeverRestartsIt) {
    AudioSource* player = sound->MusicPlayer();
    sound->PlayMusic("music", false, 0.0f);
    EXPECT_TRUE(sound->MusicPlaying());
    EXPECT_EQ(sound->CurrentMusicKey(), "music");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->Loop());
    const float length = player->Clip()->Length();
    Run(length + 0.1);
    EXPECT_FALSE(player->IsPlaying());

    sound->PlayMusic("music", false, 0.0f);  // ended, but asked for already
    EXPECT_FALSE(player->IsPlaying());
    sound->ResumeMusic();  // the key is still set: it plays again
    EXPECT_TRUE(player->IsPlaying());

    sound->StopMusic();
    EXPECT_FALSE(sound->MusicPlaying());
    EXPECT_FALSE(player->IsPlaying());
    sound->ResumeMusic();  // no key, nothing to resume
    EXPECT_FALSE(player->IsPlaying());
    sound->PlayMusic("music", true, 0.0f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->Loop());
    sound->SetLoopMusic(false);
    EXPECT_FALSE(player->Loop());
}

TEST_F(SoundManagerTest, DelayedMusicIsHeardAfterTheDelay) {
    AudioSystem& audio = AudioSystem::Of(world);
    sound->PlayMusic("music", true, 0.5f);
    audio.StartCapture();
    Run(0.4);
    EXPECT_TRUE(sound->MusicPlayer()->IsPlaying());  // waiting to start
    // The loudest sample of the first 0.4 s, which must be exactly zero as the delay is 0.5 s. The
    // second run reaches 0.8 s and so holds about 0.3 s of music.
    float quiet = 0.0f;
    for (float v : audio.TakeCapture())
        quiet = std::max(quiet, std::abs(v));
    EXPECT_EQ(quiet, 0.0f);
    Run(0.4);
    float loud = 0.0f;
    for (float v : audio.TakeCapture())
        loud = std::max(loud, std::abs(v));
    EXPECT_GT(loud, 0.05f);
}

// Neither a key is set nor a clip loaded, so the switch is asked before both.
TEST_F(SoundManagerTest, MusicSwitchOffGatesTheMusicOperations) {
    Preference::Instance()->SetMusicOn(false);
    sound->PlayMusic("music", true, 0.0f);
    EXPECT_FALSE(sound->MusicPlaying());
    EXPECT_FALSE(sound->MusicPlayer()->IsPlaying());
    EXPECT_EQ(sound->CachedClipCount(), 0u);
}

// The key is set whether or not a clip is found, and the failed lookup warns once.
TEST_F(SoundManagerTest, AMissingTrackIsStillTheCurrentKey) {
    LogCapture log;
    sound->PlayMusic("silence_of_the_lambs", true, 0.0f);
    EXPECT_EQ(sound->CurrentMusicKey(), "silence_of_the_lambs");
    EXPECT_FALSE(sound->MusicPlayer()->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
