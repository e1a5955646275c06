#pragma once
// The game's publish/subscribe bus: owners announce, the bus delivers one queued event per
// frame to the subscribers of its kind, in subscription order.

#include <any>
#include <deque>
#include <vector>

#include "game/framework/EventAction.h"
#include "game/framework/EventType.h"
#include "game/framework/Singleton.h"

namespace Tavi {

class EventManager : public Singleton<EventManager> {
public:
    struct Event {
        EventType type;
        std::any data;
    };

    EventManager();

    void Subscribe(EventType type, const EventAction& action);
    void Unsubscribe(EventType type, const EventAction& action);
    /// Queues the event; never calls a listener directly.
    void Annouce(EventType type, std::any data = {});
    /// Delivers at most one queued event.
    void Dispatch();

    std::size_t QueuedCount() const { return events.size(); }
    std::size_t SubscriberCount(EventType type) const;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<std::vector<EventAction>> actions;
    std::deque<Event> events;
};

}  // namespace Tavi
