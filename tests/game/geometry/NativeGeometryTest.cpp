/*
 * Exercises the natively loaded flattening code through its shared instance, from loading to
 * turning points and commands into a polyline, and then the failure path of the library loader
 * itself.
 */
#include "game/geometry/NativeGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tavi {
namespace {

TEST(NativeGeometry, OpensTheLibraryByName) {
    const auto& native = NativeGeometry::Instance();
    ASSERT_TRUE(native.IsLoaded()) << native.LoadError();
}

TEST(NativeGeometry, FlattensAuthoredPoints) {
    const auto& native = NativeGeometry::Instance();
    // The instance is shared between tests, so each flattening test sets the spacing its expected
    // count relies on.
    native.SetSpacing(0.5);
    const std::vector<Vector2d> points{{0, 0}, {2, 0}};
    const std::vector<std::uint32_t> commands{0, 1};
    // A length of 2 at spacing 0.5 gives four steps plus the start, so five points; the offset of
    // 1 moves x from 0..2 to 1..3.
    const auto polyline = native.MakePolyline(points, commands, 1, 0, 0, 1, 1);
    ASSERT_EQ(polyline.size(), 5u);
    EXPECT_EQ(polyline.front(), Engine::Vector2(1, 0));
    EXPECT_EQ(polyline.back(), Engine::Vector2(3, 0));
}

TEST(NativeGeometry, PairsPointsAndCommandsUpToTheShorterList) {
    const auto& native = NativeGeometry::Instance();
    native.SetSpacing(1);
    const std::vector<Vector2d> points{{0, 0}, {1, 0}, {5, 5}};
    const std::vector<std::uint32_t> commands{0, 1};
    EXPECT_EQ(native.MakePolyline(points, commands, 0, 0, 0, 1, 1).size(), 2u);
    // One point pairs with the first command alone, which leaves just the starting point.
    EXPECT_EQ(native.MakePolyline(std::span(points).first(1), commands, 0, 0, 0, 1, 1).size(), 1u);
    EXPECT_TRUE(native.MakePolyline({}, {}, 0, 0, 0, 1, 1).empty());
}

TEST(SharedLibrary, MissingLibraryReportsWhy) {
    std::string error;
    const auto library = Engine::SharedLibrary::OpenByName("no-such-library-here", error);
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(library.Find<void (*)()>("setSpacing"), nullptr);
}

}  // namespace
}  // namespace Tavi
