#pragma once
// Conversions between JSON values and the engine's field types, shared by the readers and
// writers. Vectors, colours and rectangles are arrays; a quaternion is [x, y, z, w] or three
// Euler angles in degrees; a colour may also be "#RRGGBB" or "#RRGGBBAA".

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Engine::JsonValues {

using Json = nlohmann::ordered_json;

// Each returns false, leaving `out` alone, when the value has the wrong type or range.
bool Read(const Json& j, bool& out);
bool Read(const Json& j, int& out);
bool Read(const Json& j, std::int64_t& out);
bool Read(const Json& j, std::uint32_t& out);
bool Read(const Json& j, float& out);
bool Read(const Json& j, double& out);
bool Read(const Json& j, std::string& out);
bool Read(const Json& j, Vector2& out);
bool Read(const Json& j, Vector3& out);
bool Read(const Json& j, Vector4& out);
bool Read(const Json& j, Quaternion& out);
bool Read(const Json& j, Color& out);
bool Read(const Json& j, Rect& out);

/// What Read expects, for warnings: "a number", "[x, y, z]".
std::string_view Expected(const bool&);
std::string_view Expected(const int&);
std::string_view Expected(const std::int64_t&);
std::string_view Expected(const std::uint32_t&);
std::string_view Expected(const float&);
std::string_view Expected(const double&);
std::string_view Expected(const std::string&);
std::string_view Expected(const Vector2&);
std::string_view Expected(const Vector3&);
std::string_view Expected(const Vector4&);
std::string_view Expected(const Quaternion&);
std::string_view Expected(const Color&);
std::string_view Expected(const Rect&);

/// Floats are written with the fewest digits that read back to the same float.
Json Write(float value);
Json Write(const Vector2& v);
Json Write(const Vector3& v);
Json Write(const Vector4& v);
Json Write(const Quaternion& q);
Json Write(const Color& c);
Json Write(const Rect& r);

/// A short description of a value for warnings: `string "abc"`, `array of 2`.
std::string Describe(const Json& j);

}  // namespace Engine::JsonValues
