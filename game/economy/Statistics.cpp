/*
 * Caches two counters and a flag in memory and writes them through to the shared key-value store.
 * Awake fills the cache, so the getters give the defaults until it has run; each setter changes
 * the cached value and the stored one together. Per-level key flags bypass the cache.
 */
#include "game/economy/Statistics.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/StateDump.h"
#include "engine/platform/KeyValueStore.h"

namespace Tavi {
namespace {

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Shared();
}

}  // namespace

void Statistics::Awake() {
    ratingRequestShown = Store().GetInt(RATING_REQUEST_SHOWN, 0) > 0;
    // Counters only ever rise from 0; a negative stored value is damage.
    playCount = std::max(Store().GetInt(PLAY_COUNT, 0), 0);
    keyCount = std::max(Store().GetInt(KEY_COUNT, 0), 0);
    // The callback can outlive this object, so it holds a Ref and tests it, giving an empty object
    // once the target is gone.
    Engine::StateDump::Register("statistics", [self = Engine::Ref<Statistics>(this)] {
        nlohmann::ordered_json dump = nlohmann::ordered_json::object();
        if (self) {
            dump["PlayCount"] = self->PlayCount();
            dump["KeyCount"] = self->KeyCount();
            dump["RatingRequestShown"] = self->RatingRequestShown();
        }
        return dump;
    });
}

void Statistics::SetRatingRequestShown(bool value) {
    ratingRequestShown = value;
    Store().SetInt(RATING_REQUEST_SHOWN, value ? 1 : 0);
}

void Statistics::SetPlayCount(int value) {
    playCount = value;
    Store().SetInt(PLAY_COUNT, value);
}

void Statistics::SetKeyCount(int value) {
    keyCount = value;
    Store().SetInt(KEY_COUNT, value);
}

std::string Statistics::KeyCollectedKey(int level) {
    return std::string(KEY_LEVEL_COLLECTED) + std::to_string(level);
}

bool Statistics::IsKeyCollected(int level) const {
    return Store().GetInt(KeyCollectedKey(level), 0) == 1;
}

// Leaves keyCount alone; the total is set separately through SetKeyCount.
void Statistics::CollectKey(int level) {
    Store().SetInt(KeyCollectedKey(level), 1);
}

}  // namespace Tavi
