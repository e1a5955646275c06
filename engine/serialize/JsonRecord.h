#pragma once
// Plain records (save data, settings assets) to and from JSON text through their Reflect.
// Resources are kept as paths; records cannot refer to scene objects.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Reflector.h"

namespace Engine::JsonRecord {

using ReflectFn = std::function<void(Reflector&)>;

std::string Write(const ReflectFn& reflect);
/// False, after one warning naming `source`, when the text is not a JSON record; wrong
/// fields warn one by one and keep their defaults.
bool Read(std::string_view text, std::string_view source, const ReflectFn& reflect);

template <Reflectable T>
std::string Write(T& record) {
    return Write([&record](Reflector& r) { record.Reflect(r); });
}

template <Reflectable T>
bool Read(std::string_view text, std::string_view source, T& record) {
    return Read(text, source, [&record](Reflector& r) { record.Reflect(r); });
}

}  // namespace Engine::JsonRecord
