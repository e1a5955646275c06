/*
 * Checks SvgDocument::FindPath against one small drawing that packs in the awkward cases: an
 * element whose name merely starts with "path", a path without data, single quotes, a nested group
 * and attributes spread over lines. An empty id asks for the first path that has data.
 */
#include "tools/path_import/SvgDocument.h"

#include <gtest/gtest.h>

namespace PathImport {
namespace {

constexpr const char* kDrawing = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <pathology d="M 9 9"/>
  <path id="empty"/>
  <g><path id='swirl' d='M 1 1 L 2 2' transform="scale(2)"/></g>
  <path
     d="M 0 0 C 1 2 3 4 5 6"
     id="guide" />
</svg>)svg";

TEST(SvgDocument, FindsTheFirstPathWithData) {
    // Skips both the pathology element and the path without a d attribute.
    const auto element = SvgDocument::FindPath(kDrawing, "");
    ASSERT_TRUE(element);
    EXPECT_EQ(element->id, "swirl");
    EXPECT_EQ(element->data, "M 1 1 L 2 2");
    EXPECT_TRUE(element->hasTransform);
}

TEST(SvgDocument, FindsAPathById) {
    const auto element = SvgDocument::FindPath(kDrawing, "guide");
    ASSERT_TRUE(element);
    EXPECT_EQ(element->data, "M 0 0 C 1 2 3 4 5 6");
    EXPECT_FALSE(element->hasTransform);
}

TEST(SvgDocument, MissingPathsAreNotFound) {
    EXPECT_FALSE(SvgDocument::FindPath(kDrawing, "nothing"));
    EXPECT_FALSE(SvgDocument::FindPath(kDrawing, "empty"));
    // An unterminated attribute counts as not found.
    EXPECT_FALSE(SvgDocument::FindPath("<svg><path d=\"M 0 0", ""));
    EXPECT_FALSE(SvgDocument::FindPath("", ""));
}

}  // namespace
}  // namespace PathImport
