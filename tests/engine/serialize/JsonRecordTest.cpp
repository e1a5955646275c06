/*
 * Turns a plain reflected struct into JSON text and back, with no world or scene involved. Each
 * read goes into a freshly built SaveRecord, so a member the text doesn't set still shows its
 * initializer. A LogCapture made before the read counts the warnings it logs. A field of the wrong
 * kind costs only that field, while text that isn't a complete JSON object makes the whole read
 * return false.
 */
#include <gtest/gtest.h>

#include "SerializeFixture.h"
#include "engine/core/Log.h"
#include "engine/serialize/JsonRecord.h"

namespace SerializeTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

struct Boxed {
    std::string name;
    bool upgraded = false;
    void Reflect(Engine::Reflector& r) {
        r.Field("name", name);
        r.Field("upgraded", upgraded);
    }
};

struct SaveRecord {
    int coins = 0;
    int level = 1;
    std::vector<std::string> skins;
    std::vector<Boxed> boxes;
    void Reflect(Engine::Reflector& r) {
        r.Field("coins", coins);
        r.Field("level", level);
        r.Field("skins", skins);
        r.Field("boxes", boxes);
    }
};

TEST(JsonRecordTest, PlainRecordsRoundTrip) {
    SaveRecord saved{120, 7, {"Default", "Pencil"}, {{"Heart", true}, {"Star", false}}};
    const std::string text = Engine::JsonRecord::Write(saved);
    SaveRecord read;
    LogCapture log;
    ASSERT_TRUE(Engine::JsonRecord::Read(text, "save", read));
    EXPECT_EQ(read.coins, 120);
    EXPECT_EQ(read.level, 7);
    EXPECT_EQ(read.skins, saved.skins);
    ASSERT_EQ(read.boxes.size(), 2u);
    EXPECT_EQ(read.boxes[0].name, "Heart");
    EXPECT_TRUE(read.boxes[0].upgraded);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(JsonRecordTest, WrongFieldsKeepDefaultsAndTheRestLoads) {
    SaveRecord read;
    LogCapture log;
    ASSERT_TRUE(
        Engine::JsonRecord::Read(R"({"coins": "lots", "level": 3, "boxes": 5})", "save", read));
    EXPECT_EQ(read.coins, 0);
    EXPECT_EQ(read.level, 3);
    EXPECT_TRUE(read.boxes.empty());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "'coins'"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "'boxes'"), 1u);
    // A total of 2 also proves that the absent "skins" field is silent: leaving a field out is
    // allowed, giving it the wrong kind is not.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(JsonRecordTest, TextThatIsNoRecordIsRefused) {
    // The first text breaks off in the middle; the other two are valid JSON, but their top level
    // is an array and a number instead of an object.
    for (const char* text : {"{\"coins\": ", "[1]", "42"}) {
        SaveRecord read;
        LogCapture log;
        EXPECT_FALSE(Engine::JsonRecord::Read(text, "save.json", read)) << text;
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "save.json"), 1u) << text;
    }
}

}  // namespace
}  // namespace SerializeTest
