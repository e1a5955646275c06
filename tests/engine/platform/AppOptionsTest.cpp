/*
 * Checks how command line arguments become AppOptions, and how the list of installed apps is
 * queried. The option tests go through the Parse helper, which builds an argv and expects
 * std::nullopt for an accepted command line. The last test uses the static InstalledApps list
 * directly and empties it again at the end.
 */
#include "engine/platform/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/InstalledApps.h"

namespace {

std::optional<int> Parse(std::vector<std::string> args, Engine::AppOptions& out) {
    // Fills the place of the program name, argv[0]. It has to be inserted before the pointers are
    // taken, since inserting moves the strings.
    args.insert(args.begin(), "frosting");
    std::vector<char*> argv;
    // The pointers lead into args, which dies on return, so whatever stays in out has to be a
    // copy.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return Engine::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(AppOptions, InstalledAppsAreGivenOneOptionEach) {
    Engine::AppOptions options;
    ASSERT_EQ(Parse({"--installed-app", "com.example.cake", "--headless", "--installed-app",
                     "com.example.pie"},
                    options),
              std::nullopt);
    EXPECT_EQ(options.installedApps,
              (std::vector<std::string>{"com.example.cake", "com.example.pie"}));
    EXPECT_TRUE(options.headless);
    Engine::AppOptions none;
    ASSERT_EQ(Parse({}, none), std::nullopt);
    EXPECT_TRUE(none.installedApps.empty());
}

TEST(AppOptions, AnAttributionResultMayBeGivenOrEmpty) {
    struct Case {
        std::vector<std::string> args;
        // Tells an option that was not given (nullopt) from one given with an empty value.
        std::optional<std::string> attribution;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--attribution", R"({"network":"x"})"}, R"({"network":"x"})"},
        {{"--attribution", ""}, ""},
    };
    for (const Case& c : cases) {
        Engine::AppOptions options;
        ASSERT_EQ(Parse(c.args, options), std::nullopt);
        EXPECT_EQ(options.attribution, c.attribution);
    }
}

TEST(InstalledApps, OnlyTheListedNamesExactly) {
    Engine::InstalledApps::Set({"com.example.cake", "org.sample.pie"});
    for (const char* installed : {"com.example.cake", "org.sample.pie"})
        EXPECT_TRUE(Engine::InstalledApps::Has(installed)) << installed;
    // Near misses: an empty name, a prefix, a longer name and another letter case.
    for (const char* other : {"", "com.example", "com.example.cake2", "COM.EXAMPLE.CAKE"})
        EXPECT_FALSE(Engine::InstalledApps::Has(other)) << other;
    Engine::InstalledApps::Set({});
    EXPECT_FALSE(Engine::InstalledApps::Has("com.example.cake"));
}

}  // namespace
