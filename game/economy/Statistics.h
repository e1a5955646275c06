#pragma once

#include <string>
#include <string_view>

#include "game/framework/Singleton.h"

namespace Tavi {

// Counters and flags kept outside the profile, one preference entry each, written at every
// change. The three cached values are read once at creation; per-level key flags are read
// from the store at every query.
class Statistics : public Singleton<Statistics> {
public:
    static constexpr std::string_view RATING_REQUEST_SHOWN = "RatingRequestShown";
    static constexpr std::string_view PLAY_COUNT = "PlayCount";
    static constexpr std::string_view KEY_COUNT = "KeyCount";
    static constexpr std::string_view KEY_LEVEL_COLLECTED = "KeyCollected";

    bool RatingRequestShown() const { return ratingRequestShown; }
    void SetRatingRequestShown(bool value);
    int PlayCount() const { return playCount; }
    void SetPlayCount(int value);
    int KeyCount() const { return keyCount; }
    void SetKeyCount(int value);

    // True only when the level's flag holds exactly 1.
    bool IsKeyCollected(int level) const;
    void CollectKey(int level);

    // "KeyCollected" followed by the level in decimal.
    static std::string KeyCollectedKey(int level);

protected:
    void Awake() override;

private:
    bool ratingRequestShown = false;
    int playCount = 0;
    int keyCount = 0;
};

}  // namespace Tavi
