/*
 * Checks which web addresses a game may hand to the system and what is recorded about each
 * request. Open applies the same test as IsAllowed, stores the address with the verdict, and logs
 * a warning when it refuses. Tests have no window, so an accepted address is noted without being
 * launched. The state dump shows the same list of requests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/UrlLauncher.h"

namespace {

using Engine::UrlLauncher;

TEST(UrlLauncherTest, OnlyWellFormedAddressesOfAllowedSchemesOpen) {
    Engine::World world;
    UrlLauncher& launcher = UrlLauncher::Of(world);
    EXPECT_FALSE(launcher.LaunchEnabled());  // no window in tests: record only
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path", true},
        {"market://details?id=com.example.game", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https:///no-host", false},
        {"https:", false},
        {"market:", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(reboot)`id`", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/\"quoted\"", false},
    };
    Engine::LogCapture capture;
    std::size_t refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(launcher.IsAllowed(c.url), c.opens);
        EXPECT_EQ(launcher.Open(c.url), c.opens);
        // Refused addresses are recorded as well, unchanged.
        EXPECT_EQ(launcher.Requests().back().url, c.url);
        EXPECT_EQ(launcher.Requests().back().accepted, c.opens);
        refused += c.opens ? 0 : 1;
    }
    // Each of the 13 refusals gives one warning. IsAllowed is asked about the same addresses, so
    // it has to stay silent or the count would double.
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "Refused to open"), refused);
}

TEST(UrlLauncherTest, OverlongAddressIsRefused) {
    Engine::World world;
    UrlLauncher& launcher = UrlLauncher::Of(world);
    const std::string base = "https://example.com/";
    // Pads the 20-character base to exactly MAX_URL_LENGTH, which is still accepted; the next
    // check goes 20 characters over.
    EXPECT_TRUE(
        launcher.IsAllowed(base + std::string(UrlLauncher::MAX_URL_LENGTH - base.size(), 'a')));
    EXPECT_FALSE(launcher.IsAllowed(base + std::string(UrlLauncher::MAX_URL_LENGTH, 'a')));
}

TEST(UrlLauncherTest, DeepLinkSchemeCanBeAllowed) {
    Engine::World world;
    UrlLauncher& launcher = UrlLauncher::Of(world);
    EXPECT_FALSE(launcher.Open("fb://page/12345"));
    // The scheme is given in upper case and must match the lower-case link, which was refused a
    // moment before.
    launcher.AllowScheme("FB");
    EXPECT_TRUE(launcher.Open("fb://page/12345"));
}

TEST(UrlLauncherTest, StateDumpListsEveryRequest) {
    Engine::World world;
    UrlLauncher& launcher = UrlLauncher::Of(world);
    launcher.Open("https://example.com");
    launcher.Open("ftp://example.com");
    const auto dump = Engine::StateDump::Collect();
    ASSERT_EQ(dump["openedUrls"].size(), 2u);
    EXPECT_EQ(dump["openedUrls"][0]["url"], "https://example.com");
    EXPECT_EQ(dump["openedUrls"][0]["accepted"], true);
    EXPECT_EQ(dump["openedUrls"][1]["accepted"], false);
}

}  // namespace
