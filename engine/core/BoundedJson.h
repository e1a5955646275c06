#pragma once
// Parsing JSON that comes from outside (files, servers, players): nesting is limited before any
// value is built, so no document can make a later copy, comparison or destructor recurse
// deeper than the stack allows. Never throws.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::BoundedJson {

/// Objects and arrays inside each other; every file and answer we read stays far below it.
inline constexpr int MAX_DEPTH = 64;

enum class Comments { Refused, Allowed };

/// The document, or nothing with `error` set to "nested deeper than 64 levels" or "syntax
/// error at line L, column C: ...". Instantiated for nlohmann::json and ordered_json.
template <class Document>
std::optional<Document> Parse(std::string_view text, std::string& error,
                              Comments comments = Comments::Refused);

}  // namespace Engine::BoundedJson
