#pragma once
// A named shader value as content files write it: {"name": "_Color", "value": [1, 1, 1, 1]}.

#include <string>

#include "engine/core/Reflector.h"

namespace Engine {

template <class T>
struct NamedValue {
    std::string name;
    T value{};

    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("value", value);
    }
};

}  // namespace Engine
