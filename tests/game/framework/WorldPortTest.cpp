#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "game/framework/WorldPort.h"

namespace {

using Tavi::WorldPort;

// A port as a lower layer declares it: the base answers "absent".
class Counter {
public:
    virtual ~Counter() = default;
    virtual int Next() { return 0; }
};

// What a higher layer installs: state of its own, so sharing between worlds would show.
class Counting : public Counter {
public:
    int Next() override { return ++count; }
    int count = 0;
};

class StandIn : public Counter {
public:
    int Next() override { return -1; }
};

class WorldPortTest : public testing::Test {
protected:
    void TearDown() override { WorldPort<Counter>::Register(nullptr); }
};

TEST_F(WorldPortTest, WithoutARegisteredPortTheBaseAnswers) {
    Engine::World world;
    EXPECT_EQ(WorldPort<Counter>::Current().Next(), 0);
}

TEST_F(WorldPortTest, EachWorldMakesItsOwnPort) {
    WorldPort<Counter>::Register([] { return std::make_unique<Counting>(); });
    std::optional<Engine::World> first;
    first.emplace();
    EXPECT_EQ(WorldPort<Counter>::Of(*first).Next(), 1);
    EXPECT_EQ(WorldPort<Counter>::Of(*first).Next(), 2);
    Engine::World second;
    EXPECT_EQ(WorldPort<Counter>::Of(second).Next(), 1);
    EXPECT_EQ(WorldPort<Counter>::Of(*first).Next(), 3);
    first.reset();
    // The current world is now the second one.
    EXPECT_EQ(WorldPort<Counter>::Current().Next(), 2);
}

TEST_F(WorldPortTest, AStandInReplacesTheRegisteredPortInItsWorldOnly) {
    WorldPort<Counter>::Register([] { return std::make_unique<Counting>(); });
    Engine::World first;
    Engine::World second;
    StandIn standIn;
    WorldPort<Counter>::Use(first, &standIn);
    EXPECT_EQ(WorldPort<Counter>::Of(first).Next(), -1);
    EXPECT_EQ(WorldPort<Counter>::Of(second).Next(), 1);
    WorldPort<Counter>::Use(first, nullptr);
    EXPECT_EQ(WorldPort<Counter>::Of(first).Next(), 1);
}

}  // namespace
