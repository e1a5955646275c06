#pragma once

#include <cstdint>

namespace Tavi {

// Values double as indices into the bus's table; keep all sixteen and their numbers.
enum class EventType : std::int32_t {
    IapPurchased = 0,
    ProfileReloaded = 1,
    CharacterSkinChanged = 2,
    ThemeChanged = 3,
    CoinAmountChanged = 4,
    KeyAmountChanged = 5,
    LevelComplete = 6,
    RestartLevel = 7,
    VipChanged = 8,
    ConfigsLoaded = 9,
    AvaibleItem = 10,
    NewItem = 11,
    LevelPregressChanged = 12,
    ShowBackgroundGameplay = 13,
    BuyCharacter = 14,
    OnChangeLanguage = 15,
};

inline constexpr int EVENT_TYPE_COUNT = 16;

}  // namespace Tavi
