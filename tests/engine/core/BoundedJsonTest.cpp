/*
 * Checks that the JSON parser limits nesting, reports syntax errors readably and takes comments
 * only on request. Two helpers build texts of a chosen depth, which the tests place at the limit,
 * one past it and far past it. Parse returns an optional document and puts the reason for a
 * refusal into the error string passed to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BoundedJson.h"

namespace {

using Engine::BoundedJson::MAX_DEPTH;
using Engine::BoundedJson::Parse;

// A depth of 2 gives {"a":{"a":1}}: one opening per level, a number in the middle, then as many
// closing braces.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text.append(static_cast<std::size_t>(depth), '}');
    return text;
}

// A depth of 2 gives [[]], so the innermost, empty array counts as a level too.
std::string NestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(BoundedJson, RefusesNestingDeeperThanTheLimitBeforeBuildingIt) {
    struct Case {
        std::string text;
        bool accepted;
        const char* what;
    };
    const Case cases[] = {
        {NestedObjects(MAX_DEPTH), true, "objects at the limit"},
        {NestedArrays(MAX_DEPTH), true, "arrays at the limit"},
        {NestedObjects(MAX_DEPTH + 1), false, "objects one deeper"},
        {NestedArrays(MAX_DEPTH + 1), false, "arrays one deeper"},
        {NestedObjects(100000), false, "100 000 objects"},
        {NestedArrays(100000), false, "100 000 arrays"},
        {"{\"v\":" + NestedArrays(100000) + "}", false, "a deep array as a value"},
        // Brackets inside strings and siblings side by side do not nest.
        {"{\"a\":\"" + std::string(1000, '[') + "\"}", true, "brackets in a string"},
        {"[" + std::string(10000, ' ') + "[],[],[]]", true, "many shallow siblings"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, because an accepted text is expected to leave it empty.
        std::string error;
        const auto document = Parse<nlohmann::json>(c.text, error);
        EXPECT_EQ(document.has_value(), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_TRUE(error.empty()) << c.what << ": " << error;
        else
            EXPECT_EQ(error, "nested deeper than 64 levels") << c.what;
    }
}

TEST(BoundedJson, ADocumentAtTheLimitKeepsEveryLevel) {
    std::string error;
    // Parsed into the ordered type here, so the limit is tried with a second document type.
    const auto document = Parse<nlohmann::ordered_json>(NestedObjects(MAX_DEPTH), error);
    ASSERT_TRUE(document);
    const nlohmann::ordered_json* level = &*document;
    for (int i = 0; i < MAX_DEPTH; ++i)
        level = &level->at("a");
    EXPECT_EQ(*level, 1);
}

TEST(BoundedJson, SyntaxErrorsNameThePlaceAndCommentsOnlyWhereAllowed) {
    std::string error;
    // The colon after "b" is missing, and "b" stands on the second line, which the message must
    // name. The library's own exception prefix must not show through.
    EXPECT_FALSE(Parse<nlohmann::json>("{\"a\": 1,\n \"b\" 2}", error));
    EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;

    // The brackets in the two comments do not balance, so they must be skipped as comments and not
    // counted as structure. Without permission the same text is refused.
    const std::string annotated = "{\"a\": 1 /* [[[ */} // ]]]";
    error.clear();
    EXPECT_FALSE(Parse<nlohmann::json>(annotated, error));
    const auto withComments =
        Parse<nlohmann::json>(annotated, error, Engine::BoundedJson::Comments::Allowed);
    ASSERT_TRUE(withComments);
    EXPECT_EQ(withComments->at("a"), 1);

    // Neither an empty text nor a complete document followed by more text is accepted.
    EXPECT_FALSE(Parse<nlohmann::json>("", error));
    EXPECT_FALSE(Parse<nlohmann::json>("{} trailing", error));
}

}  // namespace
