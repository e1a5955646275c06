/*
 * Tests the saved player record as JSON text: writing it, reading it back, and repairing what is
 * damaged. UserData::FromJson answers with an optional record and a list of problems. Sound text
 * gives a record and no problems, repairable text gives both, and text that is no record gives one
 * problem alone. The repair tests start from a default record and change just the fields that
 * should differ.
 */
#include "game/economy/UserData.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tavi::BoxItem;
using Tavi::UserData;

constexpr const char* DEFAULT_JSON =
    R"({"nCoins":0,"level":1,"rwLevel":1,"iceLevel":1,"tutorialActived":[false,false,false,false,false,false],)"
    R"("firstShowButtonShop":true,"characterSkin":"","characterSkins":[],"keyAmount":0,"boxes":[],"buyCharCount":0})";

// Fields differ from their defaults so that a lost one shows in a comparison; iceLevel and
// firstOpenTime are left as they are.
UserData Filled() {
    UserData data;
    data.nCoins = 1250;
    data.level = 14;
    data.rwLevel = 12;
    data.tutorialActived = {true, true, false, true, false, false};
    data.firstShowButtonShop = false;
    data.characterSkin = "mint";
    data.characterSkins = {"classic", "mint"};
    data.keyAmount = 2;
    data.boxes = {BoxItem{"BoxPink", true}, BoxItem{"BoxBlue", false}};
    data.buyCharCount = 1;
    return data;
}

TEST(UserDataTest, CompactTextInDeclarationOrder) {
    EXPECT_EQ(UserData().ToJson(), DEFAULT_JSON);
    EXPECT_EQ(
        Filled().ToJson(),
        R"({"nCoins":1250,"level":14,"rwLevel":12,"iceLevel":1,"tutorialActived":[true,true,false,true,false,false],)"
        R"("firstShowButtonShop":false,"characterSkin":"mint","characterSkins":["classic","mint"],"keyAmount":2,)"
        R"("boxes":[{"name":"BoxPink","upgraded":true},{"name":"BoxBlue","upgraded":false}],"buyCharCount":1})");
}

// Setting the time leaves the text unchanged, so it cannot survive a save. The minimum is the
// first day of year 1, compared after flooring to whole days.
TEST(UserDataTest, FirstOpenTimeIsNeverWrittenAndLoadsAsTheMinimum) {
    UserData data = Filled();
    data.firstOpenTime = std::chrono::local_days{std::chrono::year{2024} / 5 / 17};
    EXPECT_EQ(data.ToJson(), Filled().ToJson());
    const Tavi::ParsedUserData parsed = UserData::FromJson(data.ToJson());
    ASSERT_TRUE(parsed.data);
    EXPECT_EQ(parsed.data->firstOpenTime, UserData::MIN_DATE_TIME);
    EXPECT_EQ(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(UserData::MIN_DATE_TIME)),
        std::chrono::year{1} / 1 / 1);
}

TEST(UserDataTest, RoundTripKeepsEveryFieldAndAwkwardText) {
    UserData data = Filled();
    data.characterSkin = "quote\" back\\slash tab\t crème \xF0\x9F\x8D\xB0";
    data.characterSkins.push_back(data.characterSkin);
    data.boxes.push_back(BoxItem{"", false});
    data.iceLevel = -7;  // stored as it is: nothing reads it
    const Tavi::ParsedUserData parsed = UserData::FromJson(data.ToJson());
    ASSERT_TRUE(parsed.data);
    EXPECT_TRUE(parsed.problems.empty());
    EXPECT_EQ(*parsed.data, data);
}

// Neither a missing nor an unknown member is a problem as long as a known one is present;
// {"foo":1} alone is refused in a later test.
TEST(UserDataTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const Tavi::ParsedUserData parsed =
        UserData::FromJson(R"({"level":5,"favourite":{"x":[1,2]},"characterSkins":["classic"]})");
    ASSERT_TRUE(parsed.data);
    EXPECT_TRUE(parsed.problems.empty());
    UserData expected;
    expected.level = 5;
    expected.characterSkins = {"classic"};
    EXPECT_EQ(*parsed.data, expected);
}

// The number's value decides, not its spelling: 3e1 is read as 30, whereas 1.5 is refused in the
// repair cases.
TEST(UserDataTest, IntegralFloatsCountAsIntegers) {
    const Tavi::ParsedUserData parsed = UserData::FromJson(R"({"nCoins":12.0,"level":3e1})");
    ASSERT_TRUE(parsed.data);
    EXPECT_TRUE(parsed.problems.empty());
    EXPECT_EQ(parsed.data->nCoins, 12);
    EXPECT_EQ(parsed.data->level, 30);
}

// Builds a JSON array by repeating one element: Many("{}", 3) gives [{},{},{}], and a count of 0
// gives [].
std::string Many(const std::string& element, std::size_t count) {
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) {
        list += (i == 0 ? "" : ",") + element;
    }
    return list + "]";
}

TEST(UserDataTest, WrongTypesAndAbsurdValuesAreRepaired) {
    struct Case {
        std::string json;
        std::function<void(UserData&)> expect;  // turns a default record into the expected one
    };
    // Repairs differ by field. A level of -3 becomes 0 rather than the default 1, and a number
    // outside the int range, such as 3000000000, falls back to the default. Four tutorial flags,
    // or six with one wrong type, give the defaults, while a list of seven keeps its first six.
    // Skin and box lists drop bad elements and are cut at their limits.
    const Case cases[] = {
        {R"({"level":-3})", [](UserData& d) { d.level = 0; }},
        {R"({"level":5,"tutorialActived":[true,true,true,true]})",
         [](UserData& d) { d.level = 5; }},
        {R"({"tutorialActived":[true,false,true,false,true,false,true]})",
         [](UserData& d) { d.tutorialActived = {true, false, true, false, true, false}; }},
        {R"({"tutorialActived":[true,1,true,true,true,true]})", [](UserData&) {}},
        {R"({"tutorialActived":"all"})", [](UserData&) {}},
        {R"({"nCoins":"many","level":2})", [](UserData& d) { d.level = 2; }},
        {R"({"nCoins":3000000000})", [](UserData&) {}},
        {R"({"nCoins":-2147483649})", [](UserData&) {}},
        {R"({"nCoins":1.5})", [](UserData&) {}},
        {R"({"nCoins":-50,"keyAmount":-1,"buyCharCount":-9})", [](UserData&) {}},
        {R"({"firstShowButtonShop":1})", [](UserData&) {}},
        {R"({"characterSkin":7})", [](UserData&) {}},
        {R"({"characterSkins":"classic"})", [](UserData&) {}},
        {R"({"characterSkins":["classic",3,null,"mint"]})",
         [](UserData& d) {
             d.characterSkins = {"classic", "mint"};
         }},
        {R"({"characterSkins":)" + Many(R"("x")", 5000) + "}",
         [](UserData& d) { d.characterSkins.assign(UserData::MAX_CHARACTER_SKINS, "x"); }},
        {R"({"boxes":{"name":"BoxPink"}})", [](UserData&) {}},
        {R"({"boxes":[{"name":"BoxPink","upgraded":"yes"},"BoxBlue",{"upgraded":true}]})",
         [](UserData& d) {
             // A wrong "upgraded" falls back to false but keeps the box, a bare string is no box,
             // and a missing name becomes empty.
             d.boxes = {BoxItem{"BoxPink", false}, BoxItem{"", true}};
         }},
        {R"({"boxes":)" + Many("{}", UserData::MAX_BOXES + 10) + "}",
         [](UserData& d) { d.boxes.assign(UserData::MAX_BOXES, BoxItem{}); }},
    };
    for (const Case& c : cases) {
        const std::string shown = c.json.substr(0, 80);
        const Tavi::ParsedUserData parsed = UserData::FromJson(c.json);
        ASSERT_TRUE(parsed.data) << shown;
        EXPECT_FALSE(parsed.problems.empty()) << shown;
        UserData expected;
        c.expect(expected);
        EXPECT_EQ(*parsed.data, expected) << shown;
    }
}

TEST(UserDataTest, TextThatIsNoRecordGivesNone) {
    // Deep nesting must end in an ordinary refusal, without using up the call stack.
    const std::string deep(100000, '[');
    // Valid JSON is not enough: arrays, numbers, null and objects without a known member give no
    // record. Nor does text with a trailing part or a bad UTF-8 byte, even inside a member that
    // would be ignored.
    for (const std::string& text :
         {std::string(""), std::string("not json"), std::string(R"({"nCoins":1)"),
          std::string("[1,2]"), std::string("42"), std::string("null"), std::string("{}"),
          std::string(R"({"foo":1})"), std::string(R"({"level":1} trailing)"), "{\"level\":" + deep,
          std::string("{\"level\":1,\"x\":\"\xff\"}")}) {
        const Tavi::ParsedUserData parsed = UserData::FromJson(text);
        EXPECT_FALSE(parsed.data) << text.substr(0, 40);
        EXPECT_EQ(parsed.problems.size(), 1u) << text.substr(0, 40);
    }
}

}  // namespace
