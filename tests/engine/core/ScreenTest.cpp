/*
 * Checks that the static Screen readings belong to the live World: a new World brings back 540 by
 * 960 at 160 dpi, and zero or negative settings are replaced rather than stored.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

TEST(Screen, EachWorldStartsAtThePortraitDefaultAndKeepsWhatThePlatformSets) {
    {
        World world;
        EXPECT_EQ(Screen::Width(), 540);
        EXPECT_EQ(Screen::Height(), 960);
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(480);
        EXPECT_EQ(Screen::Width(), 1080);
        EXPECT_EQ(Screen::Height(), 1920);
        EXPECT_FLOAT_EQ(Screen::Dpi(), 480);
    }
    // The inner block has already destroyed the first World, so its settings must not show here.
    World fresh;
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 160);
}

TEST(Screen, NonsenseSizesAndDensitiesFallBackToSoundValues) {
    World world;
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    Screen::SetDpi(0);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 160);
}

}  // namespace
}  // namespace Engine
