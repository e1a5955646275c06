/*
 * Checks where the cross-promotion manager gets its list from (shipped, cached or downloaded) and
 * how it searches that list for an item whose video can be shown. A test prepares server routes
 * and cache files first, then calls Start(), which runs frames until the manager is no longer
 * busy. The outcome is read from the chosen item, the files in the cache and the number of
 * requests the server saw. Starts within one test share the data folder and the key-value store,
 * so a later start meets what an earlier one left behind.
 */
#include <gtest/gtest.h>

#include "MiniXPromoFixture.h"
#include "engine/core/Log.h"

namespace {

class MiniXPromoManagerTest : public MiniXPromoFixture {};

TEST_F(MiniXPromoManagerTest, FirstStartOfflineWithRemoteVersion5UsesTheShippedList) {
    // With the network off, version 5 of the list cannot be fetched and the shipped list steps in.
    Manager& manager = Start(server.Url("/config"), 5, {.network = false});
    EXPECT_EQ(Ids(manager), EMBEDDED_IDS);
    EXPECT_EQ(ShowableId(manager), "cake_tower");
    EXPECT_EQ(manager.GetRotateState(), Manager::RotateState::Found);
    EXPECT_EQ(manager.ShowableOne()->file, "XPromo/Mini/cake_tower");
    // The fallback leaves no version and no cached list, so nothing claims that version 5 was ever
    // received. The cache folder itself is created all the same.
    EXPECT_FALSE(HasStoredVersion());
    EXPECT_FALSE(std::filesystem::exists(Cache() / "Config.json"));
    EXPECT_TRUE(std::filesystem::is_directory(Cache()));
}

TEST_F(MiniXPromoManagerTest, ADisabledWidgetStartsNoManager) {
    server.Serve("/config", List({Item("a", "a.mp4", server.Url("/a.mp4"))}));
    // A start hour of -1 turns the widget off in the remote configuration.
    Start(server.Url("/config"), 3, {.startHour = -1});
    EXPECT_EQ(server.Hits("/config"), 0);
    // Start() itself calls Manager::Instance(), so the object exists; the null list shows that it
    // was never set going.
    EXPECT_EQ(Manager::Existing()->List(), nullptr);
}

TEST_F(MiniXPromoManagerTest, ListOfVersion3IsCachedAndTheNextStartReadsItWithoutADownload) {
    // The 2 is the version of this video and ends up in a.mp4.version. It is independent of the
    // list's version 3, which goes to the key-value store.
    const std::string list = List({Item("a", "a.mp4", server.Url("/videos/a.mp4"), 2)});
    server.Serve("/config", list);
    server.Serve("/videos/a.mp4", "video bytes of a");
    Manager& first = Start(server.Url("/config"), 3);
    EXPECT_EQ(ShowableId(first), "a");
    EXPECT_EQ(Read(Cache() / "Config.json"), list);
    EXPECT_EQ(StoredVersion(), 3);
    EXPECT_EQ(Read(Cache() / "a.mp4"), "video bytes of a");
    EXPECT_EQ(Read(Cache() / "a.mp4.version"), "2");

    // The same version in the same data folder: the request counts below stay at 1, so both the
    // list and the video come from the cache.
    Manager& next = Start(server.Url("/config"), 3);
    EXPECT_EQ(Ids(next), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ShowableId(next), "a");
    EXPECT_TRUE(next.ShowableOne()->Available());
    EXPECT_EQ(server.Hits("/config"), 1);
    EXPECT_EQ(server.Hits("/videos/a.mp4"), 1);
}

TEST_F(MiniXPromoManagerTest, ListOfVersion2IsUsedOnceAndTheNextStartReadsTheShippedOne) {
    // This item has no video address; its file names a clip shipped with the game.
    server.Serve("/config", List({Item("remote", "cake_tower", "")}));
    Manager& first = Start(server.Url("/config"), 2);
    EXPECT_EQ(Ids(first), (std::vector<std::string>{"remote"}));
    EXPECT_EQ(StoredVersion(), 2);

    Manager& next = Start(server.Url("/config"), 2);
    // The stored version equals the remote one, so nothing is downloaded, but unlike version 3
    // above the cached list is not read either: the shipped one is used.
    EXPECT_EQ(Ids(next), EMBEDDED_IDS);
    EXPECT_EQ(server.Hits("/config"), 1);
}

TEST_F(MiniXPromoManagerTest, CachedVideoIsDownloadedAgainUnlessItsVersionFileVouchesForIt) {
    // The text found in the version file beside the cached video, and whether that should lead to
    // a new download.
    struct Case {
        const char* versionFile;
        bool downloaded;
    };
    // The item asks for version 2. A lower number or text that is no number means a new download;
    // an equal or higher number keeps the file, and the line break after the 3 does no harm.
    const Case cases[] = {{"1", true}, {"junk", true}, {"", true}, {"2", false}, {"3\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionFile);
        // Each case gets its own route, so that its request count starts at zero.
        const std::string video = std::string("/v/") + c.versionFile + ".mp4";
        server.Serve(video, "fresh");
        // The list is put back with version 3 on each pass. As the start names version 3 too, the
        // list comes from the cache and the server is never asked for it, which the last line of
        // the test confirms.
        LeaveCache(List({Item("clip", "clip.mp4", server.Url(video), 2)}), 3);
        WriteCacheFile("clip.mp4", "stale");
        WriteCacheFile("clip.mp4.version", c.versionFile);
        Manager& manager = Start(server.Url("/config"), 3);
        EXPECT_EQ(ShowableId(manager), "clip");
        EXPECT_EQ(server.Hits(video), c.downloaded ? 1 : 0);
        EXPECT_EQ(Read(Cache() / "clip.mp4"), c.downloaded ? "fresh" : "stale");
        if (c.downloaded) {
            // After the download the version file holds the item's version, so the next start can
            // keep the video.
            EXPECT_EQ(Read(Cache() / "clip.mp4.version"), "2");
        }
    }
    EXPECT_EQ(server.Hits("/config"), 0);
}

TEST_F(MiniXPromoManagerTest, AnInstalledAppIsSkippedUnlessItsVideoIsAlreadyThere) {
    Engine::InstalledApps::Set({"com.example.owned", "com.example.shipped"});
    server.Serve("/owned.mp4", "owned");
    server.Serve("/config",
                 List({Item("owned", "owned.mp4", server.Url("/owned.mp4"), 1, "com.example.owned"),
                       Item("other", "cupcake_swirl", "")}));
    Manager& manager = Start(server.Url("/config"), 3);
    // The owned app is installed and its video would first have to be downloaded, so the search
    // passes over it without a request and takes the next item.
    EXPECT_EQ(ShowableId(manager), "other");
    EXPECT_EQ(server.Hits("/owned.mp4"), 0);

    // A video in hand is offered whatever is installed.
    server.Serve("/config2", List({Item("shipped", "cake_tower", "", 1, "com.example.shipped")}));
    // Version 4 differs from the stored 3, which makes the manager fetch the second list.
    Manager& next = Start(server.Url("/config2"), 4);
    EXPECT_EQ(ShowableId(next), "shipped");
}

TEST_F(MiniXPromoManagerTest, AnEmptyListEndsTheSearchWithNoItemAndNoWarning) {
    server.Serve("/config", List(nlohmann::json::array()));
    Engine::LogCapture log;
    Manager& manager = Start(server.Url("/config"), 3);
    // An empty list still counts as a loaded one: Available() is true although there is nothing to
    // show.
    EXPECT_TRUE(manager.Available());
    EXPECT_EQ(manager.GetRotateState(), Manager::RotateState::None);
    EXPECT_EQ(manager.ShowableOne(), nullptr);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "MiniXPromo"), 0u);
    manager.Rotate();  // a later rotation finds nothing either
    EXPECT_EQ(manager.GetRotateState(), Manager::RotateState::None);
}

TEST_F(MiniXPromoManagerTest, AFailedSearchRunsThroughToTheEndWithoutWrapping) {
    // The first item uses a shipped clip; the second needs a download from a route that is not
    // served.
    server.Serve("/config", List({Item("shown", "cake_tower", ""),
                                  Item("broken", "b.mp4", server.Url("/missing.mp4"))}));
    Manager& manager = Start(server.Url("/config"), 3);
    EXPECT_EQ(ShowableId(manager), "shown");
    manager.Rotate();
    // The search may wait for a download, so frames must run before its result is read.
    Settle([&] { return !manager.Busy(); });
    EXPECT_EQ(server.Hits("/missing.mp4"), 1);
    EXPECT_EQ(manager.GetRotateState(), Manager::RotateState::None);
    EXPECT_EQ(manager.ShowableOne(), nullptr);
    manager.Rotate();  // wraps to the first item again
    // No frames are needed this time, because a shipped clip is found at once.
    EXPECT_EQ(ShowableId(manager), "shown");
}

TEST_F(MiniXPromoManagerTest, HostileFileNamesAreNeverFetchedWrittenOrDeletedOutsideTheCache) {
    // Names that leave the cache folder, enter a subfolder, are absolute, clash with the manager's
    // own Config.json or version files, or are otherwise unfit as a plain file name.
    const std::vector<std::string> hostile = {"../escape.mp4",
                                              "sub/inner.mp4",
                                              (folder / "absolute.mp4").string(),
                                              "..",
                                              ".",
                                              "Config.json",
                                              "a\\b.mp4",
                                              ".hidden",
                                              "x.mp4.version",
                                              std::string(200, 'n'),
                                              ""};
    // Files outside the cache that a hostile clean-up would reach, and one old video of our own.
    std::filesystem::create_directories(folder / "sub");
    for (const char* victim : {"victim.mp4", "victim.mp4.version", "absolute.mp4"})
        ASSERT_TRUE(Engine::Files::WriteAtomically(folder / victim, "keep").ok);
    // The list of the earlier run steers the clean-up of old videos. Besides a genuine old.mp4 it
    // names files one folder above the cache, which must survive.
    nlohmann::json previous = nlohmann::json::array({Item("old", "old.mp4", server.Url("/old"))});
    for (const char* reach : {"../victim.mp4", "../absolute.mp4"})
        previous.push_back(Item("reach", reach, server.Url("/old")));
    // Stored version 3 against remote version 4 replaces the list and so sets off the clean-up.
    LeaveCache(List(previous), 3);
    WriteCacheFile("old.mp4", "old");
    WriteCacheFile("old.mp4.version", "1");

    nlohmann::json items = nlohmann::json::array();
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        const std::string path = "/hostile" + std::to_string(i);
        server.Serve(path, "payload");
        // Each name appears twice, once with a video address and once without, so it is tried both
        // as a download and as a clip already at hand. The 11 names make 22 items, and none may be
        // chosen.
        items.push_back(Item("h" + std::to_string(i), hostile[i], server.Url(path)));
        items.push_back(Item("e" + std::to_string(i), hostile[i], ""));
    }
    server.Serve("/config", List(items));
    Manager& manager = Start(server.Url("/config"), 4);

    EXPECT_EQ(manager.GetRotateState(), Manager::RotateState::None);
    EXPECT_EQ(manager.ShowableOne(), nullptr);
    for (std::size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(server.Hits("/hostile" + std::to_string(i)), 0) << hostile[i];
    // The version file is checked as well, since removing a video also removes the version file
    // beside it.
    for (const char* victim : {"victim.mp4", "victim.mp4.version", "absolute.mp4"})
        EXPECT_EQ(Read(folder / victim), "keep") << victim;
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.mp4"));
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.mp4.version"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "sub"));
    EXPECT_FALSE(std::filesystem::exists(folder / "absolute.mp4.version"));
    // Our own old video, listed no more, is cleaned up; the new list is cached.
    EXPECT_FALSE(std::filesystem::exists(Cache() / "old.mp4"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "old.mp4.version"));
    // The list is cached although none of its items is usable, and the item named Config.json has
    // not overwritten it.
    EXPECT_EQ(Read(Cache() / "Config.json"), List(items));
}

TEST_F(MiniXPromoManagerTest, VideosCutShortTooLargeOrNeverAnsweredAreNotCached) {
    // The limit is inclusive: with videoMaxBytes at 8192, a body of 8193 bytes is refused and one
    // of 8192 is kept.
    server.Serve("/big.mp4", std::string(FastLimits().videoMaxBytes + 1, 'b'));
    server.Serve("/ok.mp4", std::string(FastLimits().videoMaxBytes, 'o'));
    const struct {
        const char* name;
        std::string url;
    } failing[] = {{"cut.mp4", server.Url(XPromoServer::TRUNCATED)},
                   {"big.mp4", server.Url("/big.mp4")},
                   {"never.mp4", server.Url(XPromoServer::NEVER)},
                   {"refused.mp4", "http://127.0.0.1:1/refused.mp4"}};
    nlohmann::json items = nlohmann::json::array();
    for (const auto& f : failing)
        items.push_back(Item(f.name, f.name, f.url));
    // The good video comes last, so the search has to get past all four failures to reach it.
    items.push_back(Item("ok", "ok.mp4", server.Url("/ok.mp4")));
    server.Serve("/config", List(items));

    Manager& manager = Start(server.Url("/config"), 3);
    EXPECT_EQ(ShowableId(manager), "ok");
    EXPECT_EQ(Read(Cache() / "ok.mp4").size(), FastLimits().videoMaxBytes);
    // Neither the video nor its version file may remain: a leftover version file would vouch for a
    // video that never arrived whole.
    for (const auto& f : failing) {
        EXPECT_FALSE(std::filesystem::exists(Cache() / f.name)) << f.name;
        EXPECT_FALSE(std::filesystem::exists(Cache() / (std::string(f.name) + ".version")))
            << f.name;
    }
}

TEST_F(MiniXPromoManagerTest, AListCutShortTooLargeUnreadableOrNeverAnsweredFallsBackUncached) {
    // The id alone fills the 16384 bytes allowed for a list, so the JSON around it takes the body
    // over the limit.
    server.Serve("/big", List({Item(std::string(FastLimits().configMaxBytes, 'i'), "a", "")}));
    server.Serve("/garbage", "{\"items\": [ this is not json");
    // This is valid JSON, but without the "items" array it is no list.
    server.Serve("/noitems", "{\"list\": []}");
    const std::string routes[] = {XPromoServer::TRUNCATED, "/big",    "/garbage", "/noitems",
                                  XPromoServer::NEVER,     "/missing"};
    // The passes share one data folder. As a failed list stores nothing, each pass begins in the
    // same state as the first.
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        Manager& manager = Start(server.Url(route), 5);
        // One request per start: a failed list is not asked for again during the same search.
        EXPECT_EQ(server.Hits(route), 1);
        EXPECT_EQ(Ids(manager), EMBEDDED_IDS);
        EXPECT_EQ(ShowableId(manager), "cake_tower");
        EXPECT_FALSE(HasStoredVersion());
        EXPECT_FALSE(std::filesystem::exists(Cache() / "Config.json"));
    }
}

TEST_F(MiniXPromoManagerTest, AFailedDownloadKeepsTheCachedListOfAnEarlierRun) {
    LeaveCache(List({Item("cached", "cupcake_swirl", "")}), 3);
    Manager& manager = Start(server.Url("/missing"), 4);
    // The cached list goes before the shipped one. Its stored version stays 3, so version and file
    // still belong together and the newer list is not taken as received.
    EXPECT_EQ(Ids(manager), (std::vector<std::string>{"cached"}));
    EXPECT_EQ(StoredVersion(), 3);
}

}  // namespace
