/*
 * Exercises the event bus: listeners subscribe to a kind of event, an announcement only queues the
 * event, and a world tick takes one event off the queue and calls the subscribers of its kind. The
 * fixture supplies the world, the bus and two listeners that write their names into one shared
 * list. The tests read from that list who was called and in what order, and from the queue length
 * what is still waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/EventManager.h"

using namespace Engine;
using Tavi::EventAction;
using Tavi::EventManager;
using Tavi::EventType;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent(const std::any&) { log->push_back(name); }
    // Builds a new EventAction on each call. Two of them made from the same object and method must
    // compare as the same callback, or subscribing twice would deliver twice and Unsubscribe would
    // find nothing.
    EventAction Action() { return EventAction::Bind(this, &Listener::OnEvent); }
};

struct EventManagerTest : testing::Test {
    World world;
    EventManager* bus = EventManager::Instance();
    std::vector<std::string> received;
    Listener a{&received, "a"};
    Listener b{&received, "b"};
};

TEST_F(EventManagerTest, HasAnEntryForEveryKind) {
    for (int kind = 0; kind < Tavi::EVENT_TYPE_COUNT; ++kind) {
        EXPECT_EQ(bus->SubscriberCount(static_cast<EventType>(kind)), 0u);
    }
    // Pins the numbers of two kinds, so inserting or reordering entries in front of them shows up
    // here.
    EXPECT_EQ(static_cast<int>(EventType::OnChangeLanguage), 15);
    EXPECT_EQ(static_cast<int>(EventType::CoinAmountChanged), 4);
}

TEST_F(EventManagerTest, SubscribingTheSameCallbackTwiceDeliversOnce) {
    bus->Subscribe(EventType::CoinAmountChanged, a.Action());
    bus->Subscribe(EventType::CoinAmountChanged, a.Action());
    bus->Annouce(EventType::CoinAmountChanged);
    world.Tick(0.016f);
    EXPECT_EQ(received, std::vector<std::string>{"a"});
}

TEST_F(EventManagerTest, AnnouncingNeverCallsAListenerDirectly) {
    bus->Subscribe(EventType::VipChanged, a.Action());
    bus->Annouce(EventType::VipChanged);
    EXPECT_TRUE(received.empty());
}

TEST_F(EventManagerTest, ABurstIsDeliveredOnePerFrameInOrderToListenersInSubscriptionOrder) {
    std::vector<std::string> order;
    bus->Subscribe(EventType::ProfileReloaded, EventAction::Of(&order, 1, [&](const std::any&) {
                       order.push_back("reloaded");
                   }));
    bus->Subscribe(EventType::CoinAmountChanged, b.Action());
    bus->Subscribe(EventType::CoinAmountChanged, a.Action());
    bus->Annouce(EventType::CoinAmountChanged);
    bus->Annouce(EventType::ProfileReloaded);
    bus->Annouce(EventType::CoinAmountChanged);
    world.Tick(0.016f);
    // b subscribed first and so is called first. ProfileReloaded was announced second and has to
    // wait for the next tick, although it has a different subscriber.
    EXPECT_EQ(received, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(order.empty());
    world.Tick(0.016f);
    EXPECT_EQ(order, std::vector<std::string>{"reloaded"});
    world.Tick(0.016f);
    EXPECT_EQ(received, (std::vector<std::string>{"b", "a", "b", "a"}));
    EXPECT_EQ(bus->QueuedCount(), 0u);
}

TEST_F(EventManagerTest, EventsWithoutSubscribersAreDroppedOnePerFrame) {
    for (int i = 0; i < 3; ++i)
        bus->Annouce(EventType::ThemeChanged);
    // An event nobody listens to still uses up its frame: of the 3 queued, 2 are left after this
    // tick and none after two more.
    world.Tick(0.016f);
    EXPECT_EQ(bus->QueuedCount(), 2u);
    world.Tick(0.016f);
    world.Tick(0.016f);
    EXPECT_EQ(bus->QueuedCount(), 0u);
}

TEST_F(EventManagerTest, UnsubscribeRemovesOnlyThatCallbackAndIgnoresStrangers) {
    bus->Unsubscribe(EventType::BuyCharacter, a.Action());  // nobody subscribed: no change
    bus->Subscribe(EventType::BuyCharacter, a.Action());
    bus->Subscribe(EventType::BuyCharacter, b.Action());
    // Has the same method as a and b but is another object, so it must not match either of their
    // subscriptions.
    Listener stranger{&received, "stranger"};
    bus->Unsubscribe(EventType::BuyCharacter, stranger.Action());
    EXPECT_EQ(bus->SubscriberCount(EventType::BuyCharacter), 2u);
    bus->Unsubscribe(EventType::BuyCharacter, a.Action());
    bus->Annouce(EventType::BuyCharacter);
    world.Tick(0.016f);
    EXPECT_EQ(received, std::vector<std::string>{"b"});
}

TEST_F(EventManagerTest, EventAnnouncedAfterThisFramesDispatchArrivesNextFrame) {
    bus->Subscribe(EventType::ConfigsLoaded, a.Action());
    world.Tick(0.016f);  // the bus has dispatched (nothing) this frame
    bus->Annouce(EventType::ConfigsLoaded);
    EXPECT_TRUE(received.empty());
    world.Tick(0.016f);
    EXPECT_EQ(received, std::vector<std::string>{"a"});
}

TEST_F(EventManagerTest, AThrowingListenerStopsThatDeliveryButTheBusGoesOn) {
    LogCapture log;
    bus->Subscribe(EventType::NewItem, EventAction::Of(this, 7, [](const std::any&) {
                       throw std::runtime_error("listener broke");
                   }));
    bus->Subscribe(EventType::NewItem, a.Action());
    bus->Annouce(EventType::NewItem);
    bus->Annouce(EventType::NewItem);
    world.Tick(0.016f);
    // The throwing listener subscribed first, so a's turn never came in this delivery. The
    // exception ends up in the log and does not leave Tick.
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "listener broke"), 1u);
    // The failed event is gone from the queue and is not tried again; only the second announcement
    // is left.
    EXPECT_EQ(bus->QueuedCount(), 1u);
}

}  // namespace
