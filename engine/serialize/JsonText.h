#pragma once
// Parsing JSON text from content: a syntax error or nesting deeper than BoundedJson allows
// becomes one warning naming the file and the place, never an exception.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::JsonText {

/// The parsed document, or nothing after a warning "<source>: syntax error at line L,
/// column C: ..." or "<source>: nested deeper than 64 levels".
std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string_view source);

/// Indented text of a document, lists of plain values on one line; invalid UTF-8 is
/// replaced, not thrown.
std::string Dump(const nlohmann::ordered_json& document);

}  // namespace Engine::JsonText
