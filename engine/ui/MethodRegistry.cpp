/*
 * Keeps handlers in lists by name, and a call runs the first entry whose type check accepts the
 * target.
 */
#include "engine/ui/MethodRegistry.h"

#include "engine/core/Log.h"

namespace Engine {

MethodRegistry& MethodRegistry::Instance() {
    static MethodRegistry registry;
    return registry;
}

bool MethodRegistry::Invoke(Object& target, std::string_view name, const EventValue& value) const {
    const auto found = entries_.find(name);
    if (found != entries_.end()) {
        for (const Entry& entry : found->second) {
            if (entry.accepts(target)) {
                entry.invoke(target, value);
                return true;
            }
        }
    }
    // Reached both when the name is unknown and when it is known but none of its types fits the
    // target.
    Log::Warning("UI: no method " + std::string(name) + " on " + std::string(target.TypeName()));
    return false;
}

bool MethodRegistry::Contains(std::string_view name) const {
    // Says only that the name is known; Invoke can still fail on a target of another type.
    return entries_.find(name) != entries_.end();
}

void MethodRegistry::Add(std::string name, bool (*accepts)(Object&), Invoker invoke) {
    auto& list = entries_[std::move(name)];
    // The most recent registration for a type wins; subclasses registered later come first.
    list.insert(list.begin(), Entry{accepts, std::move(invoke)});
}

}  // namespace Engine
