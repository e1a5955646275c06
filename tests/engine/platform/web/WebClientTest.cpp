/*
 * Sends requests from the engine's web client to a local HTTP server and checks the result, error
 * kind, status code and body each one ends with. The fixture owns a World and uses the client that
 * belongs to it. A test starts a request with Get and then ticks the world until the request
 * reports done, because completions are delivered during a frame. Callbacks write to locals of the
 * test by reference, so those locals have to outlive the ticking.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestHttpServer.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/WebClient.h"
#include "tests/support/LoadedLibraries.h"

namespace {

using Engine::WebError;
using Engine::WebRequest;
using Engine::WebRequestOptions;
using Engine::WebResult;
using Frosting::Test::TestHttpServer;

class WebClientTest : public ::testing::Test {
protected:
    // Frames until the request is done, bounded in real time.
    bool TickUntilDone(const WebRequest& request, double seconds = 10.0) {
        // Ticks simulate 1/60 s each but follow one another after about a millisecond, so ten
        // simulated seconds (600 frames) could pass in under a real one. The transfer runs in real
        // time, hence a real clock, and a steady one that ignores changes of the system time.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            world.Tick(1.0f / 60.0f);
            // Leaves the processor to the server's thread between frames instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks the request again, so one that finishes in the very last tick counts as done even
        // though the deadline has passed.
        return request.IsDone();
    }

    Engine::World world;
    // Has to stay below world: members are initialised in order of declaration, and this one is
    // looked up from it.
    Engine::WebClient& client = Engine::WebClient::Of(world);
};

// First in this binary, and ctest runs every test in a process of its own.
TEST_F(WebClientTest, CurlIsOpenedByTheFirstRequestThatGoesOut) {
    EXPECT_FALSE(Testing::LibraryMapped("libcurl"));
    // The scheme is refused before any transfer starts, so this request must come before the one
    // to the real server, which loads the library for the rest of the process.
    auto refused = client.Get("ftp://127.0.0.1/file", nullptr);
    ASSERT_TRUE(TickUntilDone(*refused));
    EXPECT_EQ(refused->Error(), WebError::InvalidUrl);
    EXPECT_FALSE(Testing::LibraryMapped("libcurl"));  // refused requests need no library

    TestHttpServer server;
    auto request = client.Get(server.Url("/hello"), nullptr);
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(request->Text(), "hello frosting");
    EXPECT_TRUE(Testing::LibraryMapped("libcurl"));
}

TEST_F(WebClientTest, TextBodyCompletesOnTheMainThreadDuringAFrame) {
    TestHttpServer server;
    const auto mainThread = std::this_thread::get_id();
    // A default-constructed id equals that of no running thread, so the comparison below fails if
    // the callback never ran.
    std::thread::id completedOn;
    int calls = 0;
    auto request = client.Get(server.Url("/hello"), [&](WebRequest& r) {
        ++calls;
        completedOn = std::this_thread::get_id();
        EXPECT_TRUE(r.IsDone());
    });
    // Holds even if the server has already answered, because no frame has run since Get.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completedOn, mainThread);
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello frosting");
    EXPECT_TRUE(request->ErrorText().empty());
}

TEST_F(WebClientTest, BinaryBodyKeepsEveryByte) {
    TestHttpServer server;
    auto request = client.Get(server.Url("/bytes"));
    ASSERT_TRUE(TickUntilDone(*request));
    ASSERT_TRUE(request->Succeeded());
    const std::string expected = TestHttpServer::BinaryBody();
    // Stops the test on a wrong length, since the indexed reads below rely on a full body.
    ASSERT_EQ(request->Bytes().size(), expected.size());
    // The first byte is zero, so a copy that stopped at a terminator would come out empty here.
    EXPECT_EQ(std::string(request->Text()), expected);
    EXPECT_EQ(request->Bytes()[0], 0u);
    EXPECT_EQ(request->Bytes()[255], 255u);
}

TEST_F(WebClientTest, RedirectIsFollowed) {
    TestHttpServer server;
    auto request = client.Get(server.Url("/redirect"));
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Text(), "hello frosting");
}

TEST_F(WebClientTest, ErrorStatusIsAServerErrorWithItsBody) {
    TestHttpServer server;
    auto request = client.Get(server.Url("/missing"));
    ASSERT_TRUE(TickUntilDone(*request));
    // A 404 is still a complete answer: it counts as a server error, not a network error, and
    // keeps its status and body.
    EXPECT_EQ(request->Result(), WebResult::ServerError);
    EXPECT_TRUE(request->IsServerError());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), WebError::HttpStatus);
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Text(), "no such page");
}

TEST_F(WebClientTest, ServerThatNeverAnswersTimesOut) {
    TestHttpServer server;
    // Taken before Get, so the measured wait covers the whole timeout and cannot come out shorter
    // than 0.3 s.
    const auto started = std::chrono::steady_clock::now();
    auto request = client.Get(server.Url("/never"), {}, WebRequestOptions{.timeoutSeconds = 0.3});
    ASSERT_TRUE(TickUntilDone(*request));
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(waited, 0.3);
    EXPECT_EQ(request->Result(), WebResult::NetworkError);
    EXPECT_EQ(request->Error(), WebError::Timeout);
    // No status line ever arrived, so the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_TRUE(request->Text().empty());
}

TEST_F(WebClientTest, StalledRequestDoesNotHoldUpOthers) {
    TestHttpServer server;
    // If requests ran one after another, the quick one could start only after these 5 s. It would
    // still finish within the 10 s wait, but the stalled one would then be done too, and the check
    // on it below would fail.
    auto stalled = client.Get(server.Url("/never"), {}, WebRequestOptions{.timeoutSeconds = 5});
    auto quick = client.Get(server.Url("/hello"));
    ASSERT_TRUE(TickUntilDone(*quick));
    EXPECT_TRUE(quick->Succeeded());
    EXPECT_FALSE(stalled->IsDone());
    stalled->Abort();
    ASSERT_TRUE(TickUntilDone(*stalled, 3.0));
    EXPECT_EQ(stalled->Result(), WebResult::NetworkError);
    // Aborted rather than Timeout shows that the call to Abort ended it.
    EXPECT_EQ(stalled->Error(), WebError::Aborted);
}

TEST_F(WebClientTest, TruncatedBodyIsANetworkErrorAndIsDropped) {
    TestHttpServer server;
    auto request = client.Get(server.Url("/truncated"));
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::NetworkError);
    EXPECT_EQ(request->Error(), WebError::Truncated);
    // Bytes that did arrive before the cut are not handed out.
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebClientTest, OversizedBodiesFailWhetherOrNotTheirLengthIsAnnounced) {
    TestHttpServer server;
    // /big holds 262144 bytes, four times the limit of 65536 set here. A chunked answer carries no
    // total length, so its excess can only be noticed while the body comes in.
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        auto request =
            client.Get(server.Url(path), {}, WebRequestOptions{.maxBodyBytes = 64 * 1024});
        ASSERT_TRUE(TickUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::NetworkError);
        EXPECT_EQ(request->Error(), WebError::TooLarge);
        EXPECT_TRUE(request->Bytes().empty());
    }
}

TEST_F(WebClientTest, BodyExactlyAtTheLimitIsAccepted) {
    TestHttpServer server;
    // The limit is inclusive: 262144 bytes pass a limit of 262144.
    auto request = client.Get(server.Url("/big"), {},
                              WebRequestOptions{.maxBodyBytes = TestHttpServer::BIG_BODY_BYTES});
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Bytes().size(), TestHttpServer::BIG_BODY_BYTES);
}

TEST_F(WebClientTest, ClosedPortIsAConnectionError) {
    int port = 0;
    {
        // The server lives only in this block. Its port number is copied out first, and once it is
        // destroyed nothing listens there.
        TestHttpServer gone;
        port = gone.Port();
    }
    auto request = client.Get("http://127.0.0.1:" + std::to_string(port) + "/hello");
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::NetworkError);
    EXPECT_EQ(request->Error(), WebError::Connect);
}

TEST_F(WebClientTest, SelfSignedCertificateIsRefused) {
    TestHttpServer server(/*tls=*/true);
    auto request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::NetworkError);
    EXPECT_EQ(request->Error(), WebError::Tls);
    EXPECT_TRUE(request->Text().empty());
}

TEST_F(WebClientTest, ARequestBegunOnHttpsStaysOnHttps) {
    TestHttpServer secure(/*tls=*/true);
    TestHttpServer plain;
    WebRequestOptions trusting;
    // Trusting the secure server's certificate rules out a TLS failure, so a refused case can only
    // come from the change of scheme.
    trusting.trustedCertificates = secure.CertificatePem();
    struct Case {
        const char* what;
        std::string url;
        bool followed;
    };
    // Only the step from https down to http is refused; moving up to https or keeping the scheme
    // is followed to the greeting.
    const Case cases[] = {
        {"https to https", secure.Url("/redirect"), true},
        {"https to http", secure.Url("/redirect-to?to=" + plain.Url("/hello")), false},
        {"http to https", plain.Url("/redirect-to?to=" + secure.Url("/hello")), true},
        {"http to http", plain.Url("/redirect"), true},
    };
    for (const Case& c : cases) {
        auto request = client.Get(c.url, {}, trusting);
        ASSERT_TRUE(TickUntilDone(*request)) << c.what;
        EXPECT_EQ(request->Succeeded(), c.followed) << c.what << ": " << request->ErrorText();
        EXPECT_EQ(request->Text(), c.followed ? "hello frosting" : "") << c.what;
    }
    // "http to https" asks the plain server once, for the redirect. "http to http" asks it twice,
    // for the redirect and its target. Following "https to http" would have made a fourth hit.
    EXPECT_EQ(plain.HitCount(), 3) << "the refused redirect never reached the plain server";
}

TEST_F(WebClientTest, AddressesOutsideTheWebFailOnALaterFrame) {
    // The last address holds a line break, which in a raw request would end the request line and
    // begin a header.
    for (const char* url : {"", "hello", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://",
                            "http://127.0.0.1/a b", "http://127.0.0.1/\r\nX: y"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        auto request = client.Get(url, [&](WebRequest&) { ++calls; });
        // Even an address that can be rejected at once is not reported inside Get, so callers have
        // one path for every outcome: the callback on a later frame.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(TickUntilDone(*request));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->Result(), WebResult::NetworkError);
        EXPECT_EQ(request->Error(), WebError::InvalidUrl);
    }
}

TEST_F(WebClientTest, NetworkOffFailsWithoutTouchingTheServer) {
    TestHttpServer server;
    client.SetNetworkEnabled(false);
    auto request = client.Get(server.Url("/hello"));
    ASSERT_TRUE(TickUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::NetworkError);
    EXPECT_EQ(request->Error(), WebError::NetworkOff);
    EXPECT_EQ(server.HitCount(), 0);
}

TEST_F(WebClientTest, ClientDestroyedMidTransferNeverCompletes) {
    TestHttpServer server;
    int calls = 0;
    // Declared outside the block so that the request outlives its client and can still be
    // examined.
    std::shared_ptr<WebRequest> request;
    {
        Engine::WebClient own(Engine::MainThreadDispatcher::Of(world));
        request = own.Get(server.Url("/never"), [&](WebRequest&) { ++calls; });
        EXPECT_EQ(own.InFlightCount(), 1u);
    }
    // Gives any completion still queued for the main thread several frames in which to run.
    for (int i = 0; i < 5; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(calls, 0);
    // The request stays unfinished for good, so nothing may wait on IsDone after its client is
    // gone.
    EXPECT_FALSE(request->IsDone());
}

TEST_F(WebClientTest, ManyRequestsAllComplete) {
    TestHttpServer server;
    std::vector<std::shared_ptr<WebRequest>> requests;
    int completed = 0;
    for (int i = 0; i < 20; ++i)
        requests.push_back(client.Get(server.Url(i % 2 ? "/hello" : "/missing"),
                                      [&](WebRequest&) { ++completed; }));
    // Every wait ticks the whole world, so requests may finish in any order while this loop takes
    // them in turn.
    for (auto& r : requests)
        ASSERT_TRUE(TickUntilDone(*r));
    EXPECT_EQ(completed, 20);
    EXPECT_EQ(client.InFlightCount(), 0u);
    // Odd indexes asked for /hello and even ones for /missing, so an answer handed to the wrong
    // request shows up here.
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i]->Result(), i % 2 ? WebResult::Success : WebResult::ServerError);
}

}  // namespace
