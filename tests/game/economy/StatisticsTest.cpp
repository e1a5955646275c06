/*
 * Tests the play counter, key counter, rating flag and collected-key flags that are kept in the
 * shared key-value store. Setters write to the store at once, and a restart shows which values
 * come back from it. Some tests bypass the setters and put raw values in the store first, to pin
 * down how they are read.
 */
#include "game/economy/Statistics.h"

#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/game/economy/EconomyFixture.h"

namespace {

using Engine::KeyValueStore;
using Tavi::Statistics;

class StatisticsTest : public Testing::EconomyFixture {};

TEST_F(StatisticsTest, DefaultsWithAnEmptyStore) {
    const Statistics* statistics = Statistics::Instance();
    EXPECT_FALSE(statistics->RatingRequestShown());
    EXPECT_EQ(statistics->PlayCount(), 0);
    EXPECT_EQ(statistics->KeyCount(), 0);
    EXPECT_FALSE(statistics->IsKeyCollected(1));
}

TEST_F(StatisticsTest, ValuesAreWrittenThroughAndReadAfterARestart) {
    Statistics* statistics = Statistics::Instance();
    statistics->SetPlayCount(statistics->PlayCount() + 1);
    statistics->SetPlayCount(statistics->PlayCount() + 1);
    statistics->SetKeyCount(3);
    statistics->SetRatingRequestShown(true);
    statistics->CollectKey(12);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("PlayCount"), 2);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("KeyCollected12"), 1);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("RatingRequestShown"), 1);

    Restart();
    // The earlier pointer belongs to the run that just ended and must be fetched again.
    statistics = Statistics::Instance();
    EXPECT_EQ(statistics->PlayCount(), 2);
    EXPECT_EQ(statistics->KeyCount(), 3);
    EXPECT_TRUE(statistics->RatingRequestShown());
    EXPECT_TRUE(statistics->IsKeyCollected(12));
    EXPECT_FALSE(statistics->IsKeyCollected(1));
    statistics->SetRatingRequestShown(false);
    // The fallback 9 tells a stored 0 apart from a removed key.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("RatingRequestShown", 9), 0);
}

// The two flags have different rules: a stored 5 counts as true for RatingRequestShown, while
// KeyCollected3 with 2 is false and KeyCollected4 with 1 is true.
TEST_F(StatisticsTest, StoredValuesAreReadByTheirRules) {
    KeyValueStore::Shared().SetInt("RatingRequestShown", 5);
    KeyValueStore::Shared().SetInt("KeyCollected3", 2);
    KeyValueStore::Shared().SetInt("KeyCollected4", 1);
    KeyValueStore::Shared().SetString("PlayCount", "7");  // not an int: the default
    const Statistics* statistics = Statistics::Instance();
    EXPECT_TRUE(statistics->RatingRequestShown());
    EXPECT_FALSE(statistics->IsKeyCollected(3));
    EXPECT_TRUE(statistics->IsKeyCollected(4));
    EXPECT_EQ(statistics->PlayCount(), 0);
}

// The same object answers false and then true, so the flag is not cached; a write made past it
// shows at once.
TEST_F(StatisticsTest, PerLevelFlagsAreReadFromTheStoreEachTime) {
    const Statistics* statistics = Statistics::Instance();
    EXPECT_FALSE(statistics->IsKeyCollected(20));
    KeyValueStore::Shared().SetInt(Statistics::KeyCollectedKey(20), 1);
    EXPECT_TRUE(statistics->IsKeyCollected(20));
    EXPECT_EQ(Statistics::KeyCollectedKey(20), "KeyCollected20");
}

TEST_F(StatisticsTest, StateDumpHoldsTheCounters) {
    Statistics::Instance()->SetPlayCount(4);
    const nlohmann::ordered_json dump = Engine::StateDump::Collect();
    EXPECT_EQ(dump["statistics"]["PlayCount"], 4);
    // Compared with a boolean, since JSON 0 and false are not equal here.
    EXPECT_EQ(dump["statistics"]["RatingRequestShown"], false);
}

}  // namespace
