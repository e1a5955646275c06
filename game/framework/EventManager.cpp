/*
 * Keeps one listener list per event type and a first-in, first-out queue of announced events.
 * Annouce appends to the queue, and each Update takes one event off the front and delivers it, so
 * a burst of three events needs three frames. The lists are created in Awake; until then a
 * subscription is dropped silently.
 */
#include "game/framework/EventManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Tavi {

EventManager::EventManager() {
    actions.reserve(EVENT_TYPE_COUNT);
}

void EventManager::Awake() {
    while (actions.size() < static_cast<std::size_t>(EVENT_TYPE_COUNT))
        actions.emplace_back();
}

void EventManager::Update() {
    Dispatch();
}

void EventManager::Subscribe(EventType type, const EventAction& action) {
    // A negative type becomes a huge index through this cast, so the one bounds test below covers
    // both ends.
    const auto index = static_cast<std::size_t>(type);
    if (index >= actions.size() || !action)
        return;
    auto& current = actions[index];
    if (std::find(current.begin(), current.end(), action) != current.end())
        return;
    current.push_back(action);
}

void EventManager::Unsubscribe(EventType type, const EventAction& action) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= actions.size())
        return;
    auto& current = actions[index];
    const auto last = std::find(current.rbegin(), current.rend(), action);
    // `base()` of a reverse iterator refers to the element after it, so stepping on by one first
    // makes `erase` hit the match itself.
    if (last != current.rend())
        current.erase(std::next(last).base());
}

void EventManager::Annouce(EventType type, std::any data) {
    events.push_back({type, std::move(data)});
}

void EventManager::Dispatch() {
    if (events.empty())
        return;
    // Taken off the queue before delivery, so listeners may announce further events; those wait
    // for a later Dispatch. An event without subscribers is used up as well.
    const Event event = std::move(events.front());
    events.pop_front();
    const auto index = static_cast<std::size_t>(event.type);
    if (index >= actions.size() || actions[index].empty())
        return;
    // The list as it stood when delivery began, like a multicast delegate.
    const std::vector<EventAction> listeners = actions[index];
    // The try encloses the whole loop: a listener that throws also ends the delivery of this event
    // to the listeners after it.
    try {
        for (const EventAction& listener : listeners)
            listener(event.data);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("EventManager listener failed: ") + e.what());
    }
}

std::size_t EventManager::SubscriberCount(EventType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < actions.size() ? actions[index].size() : 0;
}

}  // namespace Tavi
