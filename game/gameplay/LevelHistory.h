#pragma once
// What the player has won during this run, level by level, for the state dump and the bots:
// the level number, the template played, the cake's match and every step's score.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavi {

class Gameplay;

struct StepRecord {
    std::string type;
    float score = 0.0f;
};

struct LevelRecord {
    int level = 0;
    std::string templateName;
    float match = 0.0f;
    std::vector<StepRecord> steps;
    /// A recording played back, not a level won.
    bool replay = false;
};

class LevelHistory {
public:
    static void Record(LevelRecord record);
    /// The won levels of the current world, oldest first.
    static const std::vector<LevelRecord>& Records();
    static void Clear();

    /// Adds the "levels" and "gameplay" sections to the state dump.
    static void RegisterDumpSections();
    static nlohmann::ordered_json LevelsSection();
    static nlohmann::ordered_json GameplaySection();
};

}  // namespace Tavi
