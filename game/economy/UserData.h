#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/BoxItem.h"

namespace Tavi {

struct ParsedUserData;

// The player's persistent record. Its JSON text has the members in declaration order, no white
// space, and no firstOpenTime (date-times were never stored, so a loaded record has the minimum).
struct UserData {
    static constexpr std::size_t TUTORIAL_COUNT = 6;
    // Lists longer than this only come from a damaged or forged file.
    static constexpr std::size_t MAX_CHARACTER_SKINS = 1024;
    static constexpr std::size_t MAX_BOXES = 100000;
    // Year 1, January 1, 00:00:00.
    static constexpr std::chrono::local_seconds MIN_DATE_TIME{
        std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

    int nCoins = 0;
    int level = 1;
    int rwLevel = 1;
    int iceLevel = 1;
    std::array<bool, TUTORIAL_COUNT> tutorialActived{};
    std::chrono::local_seconds firstOpenTime = MIN_DATE_TIME;
    bool firstShowButtonShop = true;
    std::string characterSkin;
    std::vector<std::string> characterSkins;
    int keyAmount = 0;
    std::vector<BoxItem> boxes;
    int buyCharCount = 0;

    std::string ToJson() const;
    // Missing members keep their defaults, unknown ones are ignored, and members of the wrong
    // type or with absurd values are repaired (each repair noted in problems).
    static ParsedUserData FromJson(std::string_view text);

    bool operator==(const UserData&) const = default;
};

struct ParsedUserData {
    std::optional<UserData> data;       // none when the text is no record at all
    std::vector<std::string> problems;  // what was wrong; with data, what was repaired
};

}  // namespace Tavi
