// Two levels played headless with the sound mixed in memory and written to a WAV file: the
// file holds sound where the game says it played its effects and its piping loop, and stays
// silent when the player has switched sound off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> SoundRun(const std::filesystem::path& data, int levels) {
    return {"--headless",
            "--fixed-dt",
            "0.033333",
            "--width",
            "108",
            "--height",
            "192",
            "--seed",
            "7",
            "--data-dir",
            data.string(),
            "--autoplay",
            "perfect",
            "--levels",
            std::to_string(levels),
            "--frames",
            "3000",
            "--dump-state",
            (data / "state.json").string(),
            "--sound-wav",
            (data / "sound.wav").string()};
}

// Root mean square of all channels from `from` to `to` seconds, full scale 1.
double Loudness(const Engine::AudioClip& clip, double from, double to) {
    const auto& samples = clip.Samples();
    const auto channels = static_cast<std::size_t>(clip.Channels());
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * clip.Frequency()) * channels;
    const auto last =
        std::min(samples.size(), static_cast<std::size_t>(to * clip.Frequency()) * channels);
    if (last <= first)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        const double s = samples[i] / 32768.0;
        sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

struct Played {
    std::string key;
    double time;
};

std::vector<Played> SoundsOf(const nlohmann::json& state) {
    std::vector<Played> sounds;
    for (const auto& s : state["sounds"])
        sounds.push_back({s["key"].get<std::string>(), s["time"].get<double>()});
    return sounds;
}

// The sounds that belong to each won level: its piping before its "success", its stars,
// praise and coin count after it.
std::vector<std::vector<Played>> SplitByLevel(const std::vector<Played>& sounds) {
    std::vector<std::vector<Played>> levels;
    std::size_t wins = 0;
    for (const Played& s : sounds) {
        const bool result = s.key == "star" || s.key == "praise" || s.key == "coin_count";
        if (s.key == "success")
            ++wins;
        if (!result && s.key != "success" && s.key != "piping")
            continue;
        const std::size_t level = result || s.key == "success" ? wins - 1 : wins;
        if (levels.size() <= level)
            levels.resize(level + 1);
        levels[level].push_back(s);
    }
    return levels;
}

TEST(SoundRun, TwoLevelsSoundAtTheStarsThePraiseTheCoinCountAndWhilePiping) {
    Testing::TempFolder data;
    ASSERT_EQ(
        Testing::GameProcess(FROSTING_BINARY, SoundRun(data.Path(), 2), data / "log.txt").Wait(),
        0);
    const auto sound = Engine::AudioClip::LoadFile(data / "sound.wav");
    ASSERT_TRUE(sound);
    const std::vector<Played> sounds = SoundsOf(ReadJson(data / "state.json"));
    ASSERT_FALSE(sounds.empty());

    // How long after its start each kind of sound is still clearly heard.
    struct Case {
        std::string key;
        double heardFor;
    };
    const std::vector<Case> cases = {
        {"piping", 0.5}, {"star", 0.15}, {"praise", 0.3}, {"coin_count", 0.05}, {"success", 0.5}};
    for (const Played& s : sounds) {
        if (s.key == "button" || s.key == "coin_collect") {
            EXPECT_GT(Loudness(*sound, s.time, s.time + 0.05), 0.005) << s.key << " at " << s.time;
        }
    }
    std::vector<std::vector<Played>> levels = SplitByLevel(sounds);
    // The level after the last win may have begun piping before the run stopped.
    if (levels.size() == 3 && levels.back().size() == 1 && levels.back()[0].key == "piping")
        levels.pop_back();
    ASSERT_EQ(levels.size(), 2u);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (const Case& c : cases) {
            int found = 0;
            for (const Played& s : levels[level]) {
                if (s.key != c.key)
                    continue;
                ++found;
                EXPECT_GT(Loudness(*sound, s.time, s.time + c.heardFor), 0.005)
                    << "level " << level + 1 << ": " << c.key << " at " << s.time << " s";
            }
            EXPECT_GT(found, 0) << "level " << level + 1 << " played no " << c.key;
        }
        int stars = 0;
        for (const Played& s : levels[level])
            stars += s.key == "star";
        EXPECT_EQ(stars, 3) << "level " << level + 1 << " was won with three stars";
    }
    // Before the first sound nothing plays: no hum, no music.
    EXPECT_LT(Loudness(*sound, 0.0, sounds.front().time - 0.05), 1e-4);
}

TEST(SoundRun, WithSoundSwitchedOffTheRunIsSilent) {
    Testing::TempFolder data;
    {
        Engine::KeyValueStore preferences(data /
                                          std::string(Engine::KeyValueStore::SHARED_FILE_NAME));
        preferences.SetInt("OPTION_SFX", 0);
    }
    ASSERT_EQ(
        Testing::GameProcess(FROSTING_BINARY, SoundRun(data.Path(), 1), data / "log.txt").Wait(),
        0);
    const auto sound = Engine::AudioClip::LoadFile(data / "sound.wav");
    ASSERT_TRUE(sound);
    ASSERT_GT(sound->Length(), 3.0f) << "the whole level is in the file";
    EXPECT_LT(Loudness(*sound, 0.0, sound->Length()), 1e-5);
    EXPECT_TRUE(ReadJson(data / "state.json")["sounds"].empty());
}

}  // namespace
