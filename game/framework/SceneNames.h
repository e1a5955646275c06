#pragma once
// Screen ids and the names of their engine scenes (index = value).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavi {

enum class SceneID : std::int32_t {
    GameManager = 0,
    Gameplay = 1,
    Home = 2,
    Rate = 3,
    Exit = 4,
    GlobalUI = 5,
    Shop = 6,
    Settings = 7,
    Result = 8,
    BoxCollection = 9,
    ChestRoom = 10,
    Gift = 11,
    END = 12,
};

enum class SceneOpenType : std::int32_t { Single = 0, Additive = 1 };

struct SceneNames {
    static constexpr std::string_view INVALID_SCENE = "InvalidScene";
    static constexpr std::array<std::string_view, 12> ScenesNameArray{
        "GameManager", "Gameplay", "Home",   "Rate",          "Exit",      "GlobalUI",
        "Shop",        "Settings", "Result", "BoxCollection", "ChestRoom", "Gift"};

    /// "InvalidScene" for the boot scene, END and anything out of range.
    static std::string GetSceneName(SceneID id);
};

}  // namespace Tavi
