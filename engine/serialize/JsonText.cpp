/*
 * Parse turns BoundedJson's error string into a single warning prefixed with the source and hands
 * back an empty optional. Dump goes the other way: the recursive Write lays out containers with
 * two spaces per level and passes each leaf and each key through Scalar, so quoting and escaping
 * happen in one place.
 */
#include "engine/serialize/JsonText.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace Engine::JsonText {

using Json = nlohmann::ordered_json;

std::optional<Json> Parse(std::string_view text, std::string_view source) {
    std::string error;
    // Comments are allowed: designers annotate templates by hand.
    std::optional<Json> document =
        BoundedJson::Parse<Json>(text, error, BoundedJson::Comments::Allowed);
    if (!document)
        Log::Warning(std::string(source) + ": " + error);
    return document;
}

namespace {

// True for an empty list as well, so Write prints it as [] on one line.
bool IsFlat(const Json& list) {
    for (const Json& element : list) {
        if (element.is_structured())
            return false;
    }
    return true;
}

std::string Scalar(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends without a leading indent or trailing newline, because the caller has already placed the
// cursor. At depth 0, {"a":[1,2]} gives an opening brace, then "a": [1, 2] indented by two spaces,
// then the closing brace at column 0.
void Write(const Json& value, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, member] : value.items()) {
            out += indent + Scalar(Json(key)) + ": ";
            Write(member, depth + 1, out);
            // Counting before the comparison leaves the last member without a comma, which strict
            // JSON would reject.
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += indent;
            Write(value[i], depth + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else if (value.is_array()) {
        // Vectors, colours and lists of numbers stay on one line.
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i ? ", " : "") + Scalar(value[i]);
        out += "]";
    } else {
        // Empty objects also land here and come out as {}.
        out += Scalar(value);
    }
}

}  // namespace

std::string Dump(const Json& document) {
    std::string out;
    Write(document, 0, out);
    out += '\n';
    return out;
}

}  // namespace Engine::JsonText
