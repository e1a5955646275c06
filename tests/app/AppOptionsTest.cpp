// The game's command line, parsed as the binary parses it.

#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Puts a program name first, where argv[0] belongs. The pointers refer to the local args, which
// must not change once argv is filled and are gone after the return.
std::optional<int> Parse(std::vector<std::string> args, Frosting::AppOptions& out) {
    args.insert(args.begin(), "frosting");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return Frosting::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(AppOptions, InstalledAppsAreGivenOneOptionEach) {
    Frosting::AppOptions options;
    // The repeated option adds to the list in order, even with another option in between.
    ASSERT_EQ(Parse({"--installed-app", "com.example.cake", "--headless", "--installed-app",
                     "com.example.pie"},
                    options),
              std::nullopt);
    EXPECT_EQ(options.installedApps,
              (std::vector<std::string>{"com.example.cake", "com.example.pie"}));
    EXPECT_TRUE(options.headless);
    Frosting::AppOptions none;
    ASSERT_EQ(Parse({}, none), std::nullopt);
    EXPECT_TRUE(none.installedApps.empty());
}

TEST(AppOptions, AnAttributionResultMayBeGivenOrEmpty) {
    // An absent option must stay distinct from an empty one: the first case expects nullopt, the
    // last an empty string.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> attribution;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--attribution", R"({"network":"x"})"}, R"({"network":"x"})"},
        {{"--attribution", ""}, ""},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so no value carries over from the one before.
        Frosting::AppOptions options;
        ASSERT_EQ(Parse(c.args, options), std::nullopt);
        EXPECT_EQ(options.attribution, c.attribution);
    }
}

}  // namespace
