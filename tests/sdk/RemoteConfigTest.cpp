/*
 * Checks how LocalRemoteConfig fetches a JSON document from a file or a loopback web server, and
 * when its values become visible. A fetch only stores the document; Activate then puts its values
 * over the defaults, and a refused document leaves the defaults in force. FetchAndWait runs one
 * fetch and records its end in an Outcome. File fetches report on a worker thread, while web
 * answers need a ticking world to reach the main thread. Tests with a server stop it and join its
 * thread before they return.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "sdk/LocalRemoteConfig.h"
#include "tests/support/TempFolder.h"

using Sdk::LocalRemoteConfig;

namespace {

// One file per process, rewritten by each call; its folder goes when the process ends.
std::filesystem::path WriteTemp(const std::string& text) {
    // Created on the first call and kept until the process ends, so returned paths outlive the
    // test that asked for them.
    static const Testing::TempFolder folder;
    const auto path = folder / "remote.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
}

// The flags are atomic because the callback may run on a worker. `thread` is a plain field: read
// it only once `done` is true or the fetch has been waited for.
struct Outcome {
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
    std::thread::id thread;
};

// Runs one fetch to its end. With a world it also ticks up to 500 frames, pausing 2 ms after each,
// which gives a web answer at least a second to arrive. It can still return with `done` false, so
// callers that pass a world check that first. `outcome` is captured by reference and must outlive
// the fetch.
void FetchAndWait(LocalRemoteConfig& config, Outcome& outcome, Engine::World* world = nullptr) {
    config.FetchAsync([&](bool ok) {
        outcome.thread = std::this_thread::get_id();
        outcome.ok = ok;
        // Set last, so that whoever sees it also sees the thread and the result.
        outcome.done = true;
    });
    config.WaitForFetch();
    for (int i = 0; world && !outcome.done && i < 500; ++i) {
        world->Tick(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(LocalRemoteConfig, FileFetchCompletesOnAWorkerAndActivationMakesValuesVisible) {
    LocalRemoteConfig config({.source = WriteTemp(R"({"a": 5, "b": "text", "c": true})").string()});
    config.SetDefaults({{"a", 1}, {"d", 2.5}});
    Outcome outcome;
    FetchAndWait(config, outcome);
    EXPECT_TRUE(outcome.ok);
    // Without a world there is no main thread to hand the result to, so the callback runs on the
    // worker.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(config.GetLong("a"), 1);  // fetched but not yet active
    EXPECT_TRUE(config.Activate());
    EXPECT_EQ(config.GetLong("a"), 5);
    EXPECT_EQ(config.GetString("b"), "text");
    EXPECT_TRUE(config.GetBool("c"));
    // The document has no "d", so activation leaves this default in place.
    EXPECT_DOUBLE_EQ(config.GetDouble("d"), 2.5);
    EXPECT_EQ(config.GetLong("missing"), 0);
    EXPECT_FALSE(config.Activate());  // nothing new
}

TEST(LocalRemoteConfig, FailuresKeepTheDefaults) {
    struct Case {
        LocalRemoteConfig::Settings settings;
        const char* reason;
    };
    // Each reason is a fragment that must appear both in the one warning of an asynchronous fetch
    // and in the error text of FetchNow.
    const Case cases[] = {
        {{}, "no source"},
        {{.source = "/nonexistent/remote.json"}, "cannot open"},
        {{.source = WriteTemp("[1, 2]").string()}, "not a JSON object"},
        {{.source = "http://127.0.0.1:9/x.json", .networkEnabled = false}, "network is off"},
    };
    for (const Case& c : cases) {
        LocalRemoteConfig config(c.settings);
        config.SetDefaults({{"a", 1}});
        // Made anew for each case, so the count covers this fetch alone.
        Engine::LogCapture log;
        Outcome outcome;
        FetchAndWait(config, outcome);
        EXPECT_FALSE(outcome.ok) << c.reason;
        EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, c.reason), 1u) << c.reason;
        EXPECT_FALSE(config.Activate());
        EXPECT_EQ(config.GetLong("a"), 1);

        // Read on the calling thread, the same source is refused for the same reason.
        LocalRemoteConfig now(c.settings);
        std::string error;
        EXPECT_FALSE(now.FetchNow(error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(now.Activate());
    }
}

TEST(LocalRemoteConfig, FetchNowKeepsTheFileDocumentForActivation) {
    LocalRemoteConfig config({.source = WriteTemp(R"({"a": 5, "b": "text"})").string()});
    config.SetDefaults({{"a", 1}});
    std::string error;
    // Reads on the calling thread and returns the result directly, with no callback to wait for.
    // Activation remains a separate step.
    ASSERT_TRUE(config.FetchNow(error)) << error;
    EXPECT_EQ(config.GetLong("a"), 1);  // fetched but not yet active
    EXPECT_TRUE(config.Activate());
    EXPECT_EQ(config.GetLong("a"), 5);
    EXPECT_EQ(config.GetString("b"), "text");
}

// Nests `depth` objects around the number 1: a depth of 2 gives {"a":{"a":1}}.
std::string DeepObject(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(static_cast<std::size_t>(depth), '}');
}

// Puts nested empty arrays under one key: a depth of 2 gives {"banner_enabled":[[]]}. The object
// around them adds one more level.
std::string DeepArrayValue(int depth) {
    return "{\"banner_enabled\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// A document nested far too deep once crashed every start (recursive copies of the value).
const struct DeepCase {
    std::string text;
    const char* what;
} DEEP_DOCUMENTS[] = {
    {DeepObject(100000), "a 100 000-deep object"},
    {DeepArrayValue(100000), "a 100 000-deep array as a value"},
};

TEST(LocalRemoteConfig, DeepDocumentsFromAFileAreRefusedWithOneWarning) {
    for (const DeepCase& c : DEEP_DOCUMENTS) {
        LocalRemoteConfig config({.source = WriteTemp(c.text).string()});
        config.SetDefaults({{"banner_enabled", false}});
        Engine::LogCapture log;
        Outcome outcome;
        FetchAndWait(config, outcome);
        EXPECT_FALSE(outcome.ok) << c.what;
        // Exactly one warning: the refusal must be reported, but not once per level or per retry.
        EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "nested deeper than 64"), 1u)
            << c.what;
        EXPECT_FALSE(config.Activate()) << c.what;
        EXPECT_FALSE(config.GetBool("banner_enabled")) << c.what;
    }
}

// 64 nested objects are accepted, so the limit itself is still allowed.
TEST(LocalRemoteConfig, ADocumentJustInsideTheDepthLimitIsKept) {
    LocalRemoteConfig config({.source = WriteTemp(DeepObject(64)).string()});
    Outcome outcome;
    FetchAndWait(config, outcome);
    ASSERT_TRUE(outcome.ok);
    ASSERT_TRUE(config.Activate());
    nlohmann::json value = config.GetValue("a");
    // GetValue took off the first of the 64 levels; these 63 steps take off the rest and leave the
    // number 1. The parentheses copy the child, where braces could wrap it in an array.
    for (int i = 1; i < 64; ++i)
        value = nlohmann::json(value.at("a"));
    EXPECT_EQ(value, 1);
}

TEST(LocalRemoteConfig, DeepDocumentsFromALocalServerAreRefusedWithOneWarning) {
    for (const DeepCase& c : DEEP_DOCUMENTS) {
        httplib::Server server;
        server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.text, "application/json");
        });
        // Binding first makes the free port known before the thread starts to serve and the
        // address is built.
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { server.listen_after_bind(); });
        Engine::World world;
        LocalRemoteConfig config(
            {.source = "http://127.0.0.1:" + std::to_string(port) + "/config.json"});
        config.SetDefaults({{"banner_enabled", false}});
        Engine::LogCapture log;
        Outcome outcome;
        FetchAndWait(config, outcome, &world);
        // Stopping makes the listening call return, so the join can finish. Both come before the
        // ASSERT below, which leaves the function on failure: destroying a thread that is still
        // joinable ends the whole process.
        server.stop();
        serving.join();
        // `ok` starts out false, so without this check a fetch that never ended would pass for a
        // refusal.
        ASSERT_TRUE(outcome.done) << c.what;
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "nested deeper than 64"), 1u)
            << c.what;
        EXPECT_FALSE(config.Activate()) << c.what;
        EXPECT_FALSE(config.GetBool("banner_enabled")) << c.what;
    }
}

TEST(LocalRemoteConfig, WebDocumentFromALocalServerCompletesOnTheMainThread) {
    httplib::Server server;
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"banner_enabled": true})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    Engine::World world;
    LocalRemoteConfig config(
        {.source = "http://127.0.0.1:" + std::to_string(port) + "/config.json"});
    Outcome outcome;
    FetchAndWait(config, outcome, &world);
    server.stop();
    serving.join();
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.ok);
    // The callback ran inside one of the world's ticks, which FetchAndWait makes on this thread.
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    config.Activate();
    EXPECT_TRUE(config.GetBool("banner_enabled"));
}

// However long the document takes to come, a deterministic world hands the fetch's end over
// in a fixed frame: the frame after it began (a file read on a worker), or the one after that
// (a slow web answer, handed over by the web client first). A file cannot be made slow: a FIFO,
// which could, is refused without waiting.
TEST(LocalRemoteConfig, ADeterministicWorldEndsASlowFetchInAFixedFrame) {
    constexpr auto SLOW = std::chrono::milliseconds(150);
    constexpr const char* DOCUMENT = R"({"banner_enabled": true})";
    httplib::Server server;
    server.Get("/slow.json", [&](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(SLOW);
        res.set_content(DOCUMENT, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const auto file = WriteTemp(DOCUMENT);

    struct Case {
        const char* name;
        std::string source;
        std::uint64_t endsInFrame;
    };
    const Case cases[] = {
        {"file", file.string(), 1},
        {"web", "http://127.0.0.1:" + std::to_string(port) + "/slow.json", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World world;
        world.Clock().deterministic = true;
        // Obtained on the main thread and copied into the callback, which may run on a worker.
        auto dispatcher = Engine::MainThreadDispatcher::Of(world);
        LocalRemoteConfig config({.source = c.source});
        std::uint64_t endedInFrame = 0;
        bool fetched = false;
        config.FetchAsync([&, dispatcher](bool ok) {
            // The frame is noted in a posted task, so the clock and the two locals are touched on
            // the main thread and the number is that of the frame in which game code would see the
            // result.
            dispatcher->Post([&, ok] {
                endedInFrame = world.Clock().frameCount;
                fetched = ok;
            });
        });
        // These ticks follow each other without a pause, so an answer 150 ms away can land in
        // frame 2 only if the world waits for it. The third tick lets a late end show up as a
        // wrong number.
        for (int frame = 0; frame < 3; ++frame)
            world.Tick(0.02f);
        // Comes after the ticks: waiting first would finish the file read before frame 1 and prove
        // nothing. It also ends the fetch before the locals it refers to go away.
        config.WaitForFetch();
        EXPECT_TRUE(fetched);
        EXPECT_EQ(endedInFrame, c.endsInFrame);
    }
    server.stop();
    serving.join();
}

}  // namespace
