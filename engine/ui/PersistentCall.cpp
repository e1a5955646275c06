/*
 * Turns one authored call into a registry call: the argument kind picks the value, and the method
 * is then looked up by name for the target component.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"
#include "engine/ui/MethodRegistry.h"

namespace Engine {

void PersistentCall::Invoke(const Engine::EventValue& eventValue) const {
    Component* component = target.Get();
    // A call with no method name is dropped here in silence, before the registry could warn about
    // it.
    if (!component || method.empty())
        return;
    // Left at its default for None; a handler that does take an argument then receives a default
    // value of its type.
    Engine::EventValue value;
    switch (argument) {
        case Argument::None:
            break;
        case Argument::Int:
            value = intArgument;
            break;
        case Argument::Float:
            value = floatArgument;
            break;
        case Argument::String:
            value = stringArgument;
            break;
        case Argument::Bool:
            value = boolArgument;
            break;
        case Argument::EventValue:
            value = eventValue;
            break;
    }
    MethodRegistry::Instance().Invoke(*component, method, value);
}

void PersistentCall::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("method", method);
    r.Field("argument", argument);
    r.Field("intArgument", intArgument);
    r.Field("floatArgument", floatArgument);
    r.Field("stringArgument", stringArgument);
    r.Field("boolArgument", boolArgument);
}

}  // namespace Engine
