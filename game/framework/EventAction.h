#pragma once
// A listener of the event bus. Two actions are equal when they call the same method on the
// same object, so a screen can unsubscribe with a freshly bound action.

#include <any>
#include <array>
#include <cstring>
#include <functional>

namespace Tavi {

class EventAction {
public:
    EventAction() = default;

    /// `target->method(data)`; equal to every other action bound to the same pair.
    template <class C>
    static EventAction Bind(C* target, void (C::*method)(const std::any&)) {
        static_assert(sizeof(method) <= sizeof(MethodKey));
        EventAction action;
        action.target_ = target;
        std::memcpy(action.method_.data(), &method, sizeof(method));
        action.call_ = [target, method](const std::any& data) { (target->*method)(data); };
        return action;
    }

    /// A free callable; `key` and `target` stand in for the method and object in comparisons.
    static EventAction Of(const void* target, int key, std::function<void(const std::any&)> call) {
        EventAction action;
        action.target_ = target;
        std::memcpy(action.method_.data(), &key, sizeof(key));
        action.call_ = std::move(call);
        return action;
    }

    void operator()(const std::any& data) const {
        if (call_)
            call_(data);
    }
    explicit operator bool() const { return static_cast<bool>(call_); }

    friend bool operator==(const EventAction& a, const EventAction& b) {
        return a.target_ == b.target_ && a.method_ == b.method_;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    const void* target_ = nullptr;
    MethodKey method_{};
    std::function<void(const std::any&)> call_;
};

}  // namespace Tavi
