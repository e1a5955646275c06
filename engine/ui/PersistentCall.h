#pragma once
// One authored handler of a UI event: a method, by registered name, on a component of the
// screen, with no argument, a fixed one, or the value the event carries.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventValue.h"

namespace Engine {

class Component;
class Reflector;

struct PersistentCall {
    enum class Argument { None = 0, Int = 1, Float = 2, String = 3, Bool = 4, EventValue = 5 };

    Ref<Component> target{};
    std::string method{};
    Argument argument = Argument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument{};
    bool boolArgument = false;

    /// Nothing when the target is gone (a warning when the method is unknown).
    void Invoke(const Engine::EventValue& eventValue) const;
    void Reflect(Reflector& r);
};

}  // namespace Engine
