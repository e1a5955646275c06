// The other apps the device is taken to have.

#include "engine/platform/InstalledApps.h"

#include <gtest/gtest.h>

namespace {

// Set replaces the whole list, and Has wants the full name in the same letter case, so a prefix or
// a longer name does not match.
TEST(InstalledApps, OnlyTheListedNamesExactly) {
    Engine::InstalledApps::Set({"com.example.cake", "org.sample.pie"});
    for (const char* installed : {"com.example.cake", "org.sample.pie"})
        EXPECT_TRUE(Engine::InstalledApps::Has(installed)) << installed;
    for (const char* other : {"", "com.example", "com.example.cake2", "COM.EXAMPLE.CAKE"})
        EXPECT_FALSE(Engine::InstalledApps::Has(other)) << other;
    // The list is shared by the process, so it is emptied for the tests that follow.
    Engine::InstalledApps::Set({});
    EXPECT_FALSE(Engine::InstalledApps::Has("com.example.cake"));
}

}  // namespace
