#pragma once
// What it takes to play one level again exactly: where the random source and the clock stood
// when the gameplay scene started, the level and its template, each frame's length and every
// input event from the frame play began, frame by frame. Kept as DATA/replays/level-N.json
// for the last levels won; files are read with limits and a bad one is warned about and
// ignored.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "game/gameplay/LevelHistory.h"

namespace Tavi {

struct Replay {
    static constexpr int VERSION = 1;
    static constexpr const char* FOLDER = "replays";
    /// Recordings kept; the oldest beyond them are removed.
    static constexpr std::size_t KEPT = 30;
    /// About an hour of play at 60 frames a second, a few fingers moving in every frame.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;
    static constexpr std::uint64_t MAX_FRAMES = 60ull * 60 * 60;
    static constexpr std::size_t MAX_EVENTS = 2'000'000;

    std::uint64_t seed = 0;
    int level = 1;
    /// The entry of the level list that was played.
    std::string levelEntry;
    std::string templateName;
    /// Every frame lasted this long, or (0) each as long as `frameTimes` says.
    double fixedDt = 0.0;
    std::vector<float> frameTimes;
    Engine::Random::Words randomAtStart{};
    Engine::Random::Words randomAtPlay{};
    /// Time since the last fixed step, the smoothed frame time and the time scale at start.
    double fixedLag = 0.0;
    float smoothDeltaTime = 0.0f;
    float timeScale = 1.0f;
    /// Frames count from the one after the scene's start; play began at this one.
    std::uint64_t playFrame = 0;
    /// The frame of the win.
    std::uint64_t winFrame = 0;
    std::vector<Engine::ScriptedEvent> events;
    /// The scores of the play recorded, to compare a replay with.
    float match = 0.0f;
    std::vector<StepRecord> steps;

    /// The length of frame `frame` (counted as `events` are); the last one past the end.
    float FrameTime(std::uint64_t frame) const;

    nlohmann::ordered_json ToJson() const;
    /// Nothing (with `error` set) for a document that is not a sound recording.
    static std::optional<Replay> FromJson(const nlohmann::json& document, std::string& error);

    /// DATA/replays/level-N.json.
    static std::filesystem::path PathFor(int level);
    /// Writes crash-safely to PathFor(level), then removes the recordings beyond KEPT
    /// (oldest first). False, with a warning, when it could not be written.
    bool Save() const;
    /// Reads and checks a recording; nothing (with a warning naming the file) when it is
    /// missing, too large or not sound.
    static std::optional<Replay> Load(const std::filesystem::path& path);
    /// Keeps the `kept` newest recordings of `folder`.
    static void Prune(const std::filesystem::path& folder, std::size_t kept);
};

}  // namespace Tavi
