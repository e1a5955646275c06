#pragma once
// A list of listeners a widget calls: button->onClick.AddListener([&] { ... }). Listeners
// added or removed while the event runs take effect from its next run; a listener tied to
// an owner object is dropped once that owner is destroyed. Authored handlers (persistent
// calls, loaded with the screen) run after the listeners added in code.

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/ui/PersistentCall.h"

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    ~UIEvent() { *alive_ = false; }
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Add(0, std::move(listener)); }
    /// Called only while `owner` is alive.
    int AddListener(const Object& owner, Listener listener) {
        return Add(owner.InstanceId(), std::move(listener));
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<PersistentCall> persistentCalls;

    void Reflect(Reflector& r) { r.Field("calls", persistentCalls); }

    void Invoke(Args... args) {
        std::erase_if(listeners_,
                      [](const Entry& e) { return e.owner != 0 && !Object::IsAlive(e.owner); });
        // A listener may destroy the widget that owns this event; stop then.
        const std::shared_ptr<bool> alive = alive_;
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (!*alive)
                return;
            if (StillListening(entry))
                entry.listener(args...);
        }
        if (!*alive)
            return;
        const std::vector<PersistentCall> authored = persistentCalls;
        for (const PersistentCall& call : authored) {
            if (!*alive)
                return;
            call.Invoke(ValueOf(args...));
        }
    }

private:
    static EventValue ValueOf() { return {}; }
    template <class Value>
    static EventValue ValueOf(const Value& value) {
        if constexpr (std::is_constructible_v<EventValue, Value>)
            return EventValue(value);
        else
            return {};
    }

    struct Entry {
        int id;
        ObjectId owner;
        Listener listener;
    };

    int Add(ObjectId owner, Listener listener) {
        if (!listener)
            return 0;
        const int id = nextId_++;
        listeners_.push_back({id, owner, std::move(listener)});
        return id;
    }

    bool StillListening(const Entry& entry) const {
        if (entry.owner != 0 && !Object::IsAlive(entry.owner))
            return false;
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [&](const Entry& e) { return e.id == entry.id; });
    }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
