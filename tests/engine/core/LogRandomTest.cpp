/*
 * Checks log capture, the seeded random generator and the state dump. All three are reached
 * through static calls and keep state beyond a single test, so each random test seeds the
 * generator first and the dump test removes the sections it registered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(Log, CaptureSeesLevelsFromAnyThread) {
    LogCapture capture;
    Log::Warning("first");
    // Joining at once ensures the worker's message has arrived before the capture is read.
    std::thread([] { Log::Error("from a worker"); }).join();
    Log::Info("note");
    EXPECT_EQ(capture.Texts(LogLevel::Warning), std::vector<std::string>{"first"});
    EXPECT_EQ(capture.CountContaining(LogLevel::Error, "worker"), 1u);
    EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::Value());
    Random::InitState(42);
    // Exact equality is right here: the same state must give the same bits, not just close values.
    for (float expected : first)
        EXPECT_EQ(Random::Value(), expected);
}

TEST(Random, RangesStayInBounds) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so the results are 3, 4 or 5, while the
        // float range below may include it.
        const int n = Random::Range(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        sawMin |= n == 3;
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range returns its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace

#include "engine/core/StateDump.h"

namespace {

TEST(StateDump, CollectsSectionsInOrderAndLogCounts) {
    const int a = Engine::StateDump::Register("alpha", [] {
        return nlohmann::ordered_json{{"x", 1}};
    });
    const int b = Engine::StateDump::Register("beta", [] {
        return nlohmann::ordered_json::array({1, 2});
    });
    // A section that throws is left out and logged as one warning; the others are still collected.
    const int broken = Engine::StateDump::Register(
        "broken", []() -> nlohmann::ordered_json { throw std::runtime_error("no"); });
    Engine::LogCapture capture;
    const auto doc = Engine::StateDump::Collect();
    EXPECT_EQ(doc["alpha"]["x"], 1);
    EXPECT_EQ(doc["beta"].size(), 2u);
    // Asked through contains because doc is const, and indexing a const json object needs a key
    // that exists.
    EXPECT_FALSE(doc.contains("broken"));
    EXPECT_TRUE(doc["log"].contains("warnings"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
    for (int id : {a, b, broken})
        Engine::StateDump::Remove(id);
    EXPECT_FALSE(Engine::StateDump::Collect().contains("alpha"));
}

}  // namespace
