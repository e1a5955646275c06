/*
 * Checks a JSON value's type and range before converting it, and builds values in the form the
 * readers accept. The Read overloads lean on each other: int and uint32 narrow a 64-bit read,
 * float narrows a double read, and the vector types gather floats through ReadFloats. Each assigns
 * its output as the last step, so a refused value leaves the field's default in place.
 */
#include "engine/serialize/JsonValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Engine::JsonValues {
namespace {

// Needs exactly N elements, all numbers that fit a float. Values collect in a local array first,
// so a bad last element, as in [1, 2, "x"], does not leave the output half written.
template <std::size_t N>
bool ReadFloats(const Json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N)
        return false;
    float values[N];
    for (std::size_t i = 0; i < N; ++i) {
        if (!Read(j[i], values[i]))
            return false;
    }
    for (std::size_t i = 0; i < N; ++i)
        out[i] = values[i];
    return true;
}

// Returns -1 for a character that is not a hex digit, which the caller must test before doing
// arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accepts 7 or 9 characters including the #. "#FF8000" becomes the bytes 255, 128, 0 and keeps the
// preset alpha of 255; "#FF800080" replaces that alpha with 128.
bool ReadHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    int bytes[4] = {0, 0, 0, 255};
    // Pair i starts at character 1 + 2i, so 7 characters give three rounds and 9 give four, which
    // is as many as bytes can hold.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = high * 16 + low;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace

bool Read(const Json& j, bool& out) {
    if (!j.is_boolean())
        return false;
    out = j.get<bool>();
    return true;
}

bool Read(const Json& j, std::int64_t& out) {
    // The unsigned case has to come first, because is_number_integer is also true for unsigned
    // values, and one above the int64 maximum would then wrap to a negative number.
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        out = static_cast<std::int64_t>(value);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is a fine way to write 3 by hand.
        const double value = j.get<double>();
        // Fractions such as 3.5 are refused, and so is NaN, which never equals its own floor. The
        // 9.0e15 limit sits just under 2^53, where doubles still hold every whole number exactly,
        // and it also stops infinity before the cast.
        if (std::floor(value) != value || std::abs(value) > 9.0e15)
            return false;
        out = static_cast<std::int64_t>(value);
        return true;
    }
    return false;
}

// Goes through 64 bits so that 2147483648 is refused instead of wrapping to a negative int.
bool Read(const Json& j, int& out) {
    std::int64_t wide = 0;
    if (!Read(j, wide) || wide < std::numeric_limits<int>::min() ||
        wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

// Negative numbers are refused here, since casting -1 would give 4294967295.
bool Read(const Json& j, std::uint32_t& out) {
    std::int64_t wide = 0;
    if (!Read(j, wide) || wide < 0 || wide > std::numeric_limits<std::uint32_t>::max())
        return false;
    out = static_cast<std::uint32_t>(wide);
    return true;
}

bool Read(const Json& j, double& out) {
    if (!j.is_number())
        return false;
    out = j.get<double>();
    return true;
}

// A number such as 1e39 is a valid double but lies beyond the float range, so it is refused before
// the cast. Smaller values are rounded to the nearest float.
bool Read(const Json& j, float& out) {
    double wide = 0;
    if (!Read(j, wide) || std::abs(wide) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(wide);
    return true;
}

bool Read(const Json& j, std::string& out) {
    if (!j.is_string())
        return false;
    out = j.get_ref<const std::string&>();
    return true;
}

bool Read(const Json& j, Vector2& out) {
    float v[2];
    if (!ReadFloats(j, v))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool Read(const Json& j, Vector3& out) {
    float v[3];
    if (!ReadFloats(j, v))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool Read(const Json& j, Vector4& out) {
    float v[4];
    if (!ReadFloats(j, v))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The list length picks the form: three numbers are Euler angles, four are the components
// themselves. ReadFloats refuses a wrong length, so the two attempts cannot both match.
bool Read(const Json& j, Quaternion& out) {
    if (float euler[3]; ReadFloats(j, euler)) {
        out = Quaternions::Euler(euler[0], euler[1], euler[2]);
        return true;
    }
    float v[4];
    if (!ReadFloats(j, v))
        return false;
    // The file order is x, y, z, w, but this constructor takes w first.
    out = Quaternion(v[3], v[0], v[1], v[2]);
    return true;
}

// A string is judged as hex only and never falls through to the list forms; lists may have three
// or four numbers.
bool Read(const Json& j, Color& out) {
    if (j.is_string())
        return ReadHexColor(j.get_ref<const std::string&>(), out);
    if (float rgb[3]; ReadFloats(j, rgb)) {
        out = Color(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    float v[4];
    if (!ReadFloats(j, v))
        return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool Read(const Json& j, Rect& out) {
    float v[4];
    if (!ReadFloats(j, v))
        return false;
    out = Rect{v[0], v[1], v[2], v[3]};
    return true;
}

// In all the Expected overloads the argument's type merely selects the text and its value is not
// read, so an uninitialised or default field can be passed. The views point at string literals and
// stay valid.
std::string_view Expected(const bool&) {
    return "true or false";
}
std::string_view Expected(const int&) {
    return "a whole number";
}
std::string_view Expected(const std::int64_t&) {
    return "a whole number";
}
std::string_view Expected(const std::uint32_t&) {
    return "a whole number from 0 to 4294967295";
}
std::string_view Expected(const float&) {
    return "a number";
}
std::string_view Expected(const double&) {
    return "a number";
}
std::string_view Expected(const std::string&) {
    return "a string";
}
std::string_view Expected(const Vector2&) {
    return "[x, y]";
}
std::string_view Expected(const Vector3&) {
    return "[x, y, z]";
}
std::string_view Expected(const Vector4&) {
    return "[x, y, z, w]";
}
std::string_view Expected(const Quaternion&) {
    return "[x, y, z, w] or Euler angles [x, y, z]";
}
std::string_view Expected(const Color&) {
    return "[r, g, b], [r, g, b, a] or \"#RRGGBB\"";
}
std::string_view Expected(const Rect&) {
    return "[x, y, width, height]";
}

// JSON has no NaN or infinity, so those become null. Read refuses null as a number, which means
// such a field, or a whole vector containing one, is not restored on loading.
Json Write(float value) {
    if (!std::isfinite(value))
        return nullptr;
    // The shortest text of the float read as a double keeps files readable (0.1, not
    // 0.10000000149011612) and still reads back to the same float.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    std::from_chars(text, written.ptr, wide);
    return wide;
}

Json Write(const Vector2& v) {
    return Json::array({Write(v.x), Write(v.y)});
}
Json Write(const Vector3& v) {
    return Json::array({Write(v.x), Write(v.y), Write(v.z)});
}
Json Write(const Vector4& v) {
    return Json::array({Write(v.x), Write(v.y), Write(v.z), Write(v.w)});
}
// Writes w last, matching the four-number form that Read takes.
Json Write(const Quaternion& q) {
    return Json::array({Write(q.x), Write(q.y), Write(q.z), Write(q.w)});
}
Json Write(const Color& c) {
    return Json::array({Write(c.r), Write(c.g), Write(c.b), Write(c.a)});
}
Json Write(const Rect& r) {
    return Json::array({Write(r.x), Write(r.y), Write(r.width), Write(r.height)});
}

// Containers are summed up rather than printed, so [1, 2] becomes "a list of 2". Other values get
// their type name and text, and text over 40 characters is cut to 37 plus three dots, keeping a
// warning to one readable line.
std::string Describe(const Json& j) {
    if (j.is_array())
        return "a list of " + std::to_string(j.size());
    if (j.is_object())
        return "a record";
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return std::string(j.type_name()) + " " + text;
}

}  // namespace Engine::JsonValues
