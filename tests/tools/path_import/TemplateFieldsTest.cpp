/*
 * Parses the text from TemplateFields::ToJson back and checks key order, rounding and empty lists.
 */
#include "tools/path_import/TemplateFields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace PathImport {
namespace {

TEST(TemplateFields, WritesTheBezierPathFieldsInOrder) {
    ImportedOutline outline;
    outline.Add({0.1234567, -0.0000001}, OutlineCode::MoveTo);
    outline.Add({3, 4}, OutlineCode::LineTo);
    // The ordered type keeps keys as written; plain json sorts them, which would put svgCommands
    // first whatever the text said.
    const auto json = nlohmann::ordered_json::parse(TemplateFields::ToJson(outline));
    EXPECT_EQ(json.begin().key(), "svgPoints");
    EXPECT_EQ(json["svgCommands"], (nlohmann::json{0, 1}));
    EXPECT_DOUBLE_EQ(json["svgPoints"][0]["x"].get<double>(), 0.123457);
    // A tiny negative value must round to "0.0", not "-0.0", hence the comparison of text.
    EXPECT_EQ(json["svgPoints"][0]["y"].dump(), "0.0");
    EXPECT_EQ(json["svgPoints"][1], (nlohmann::json{{"x", 3.0}, {"y", 4.0}}));
}

TEST(TemplateFields, EmptyOutlineHasEmptyLists) {
    const auto json = nlohmann::json::parse(TemplateFields::ToJson({}));
    // A null value also reports empty(), so the type is checked as well.
    EXPECT_TRUE(json["svgPoints"].is_array() && json["svgPoints"].empty());
    EXPECT_TRUE(json["svgCommands"].is_array() && json["svgCommands"].empty());
}

}  // namespace
}  // namespace PathImport
