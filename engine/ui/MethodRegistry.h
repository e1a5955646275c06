#pragma once
// Methods that authored UI events may call by name ("OnClickNext" on the result screen).
// Game components register their handlers once at start-up:
//     MethodRegistry::Instance().Register("OnClickNext", &UIResult::OnClickNext);
// A name may be registered for several types; a call picks the entry whose type the target
// is (subclasses included).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventValue.h"

namespace Engine {

class MethodRegistry {
public:
    static MethodRegistry& Instance();

    template <class T>
    requires std::derived_from<T, Object>
    void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), &Accepts<T>,
            [method](Object& target, const EventValue&) { (static_cast<T&>(target).*method)(); });
    }

    /// A handler with one argument: the authored value, or the event's own value.
    template <class T, class Arg>
    requires std::derived_from<T, Object>
    void Register(std::string name, void (T::*method)(Arg)) {
        using Value = std::remove_cvref_t<Arg>;
        Add(std::move(name), &Accepts<T>, [method](Object& target, const EventValue& value) {
            const Value* argument = std::get_if<Value>(&value);
            (static_cast<T&>(target).*method)(argument ? *argument : Value{});
        });
    }

    /// Calls `name` on `target`; false (with a warning) when no registered type matches.
    bool Invoke(Object& target, std::string_view name, const EventValue& value) const;
    bool Contains(std::string_view name) const;

private:
    using Invoker = std::function<void(Object&, const EventValue&)>;
    struct Entry {
        bool (*accepts)(Object&);
        Invoker invoke;
    };

    template <class T>
    static bool Accepts(Object& target) {
        return dynamic_cast<T*>(&target) != nullptr;
    }
    void Add(std::string name, bool (*accepts)(Object&), Invoker invoke);

    std::map<std::string, std::vector<Entry>, std::less<>> entries_;
};

}  // namespace Engine
