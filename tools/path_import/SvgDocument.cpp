/*
 * Searches the text for path tags without building an XML tree. Each candidate's attributes are
 * gathered into a map, and the first element that has path data and fits the requested id is
 * returned.
 */
#include "tools/path_import/SvgDocument.h"

#include <cctype>
#include <map>

namespace PathImport {

namespace {
// The cast matters because isspace is undefined for negative char values, which bytes of UTF-8
// text can be.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Attributes of the tag that starts at `at` (just after "<path"); stops at its '>'.
std::map<std::string, std::string, std::less<>> ReadAttributes(std::string_view svg,
                                                               std::size_t at) {
    std::map<std::string, std::string, std::less<>> attributes;
    while (at < svg.size() && svg[at] != '>') {
        // The slash of a self-closing tag is passed over like a space.
        if (IsSpace(svg[at]) || svg[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t nameStart = at;
        while (at < svg.size() && !IsSpace(svg[at]) && svg[at] != '=' && svg[at] != '>' &&
               svg[at] != '/') {
            ++at;
        }
        const std::string name(svg.substr(nameStart, at - nameStart));
        while (at < svg.size() && IsSpace(svg[at])) {
            ++at;
        }
        // A name without a value is dropped, and the scan goes on from the character that stopped
        // it.
        if (at >= svg.size() || svg[at] != '=') {
            continue;
        }
        ++at;
        while (at < svg.size() && IsSpace(svg[at])) {
            ++at;
        }
        if (at >= svg.size() || (svg[at] != '"' && svg[at] != '\'')) {
            continue;
        }
        const char quote = svg[at++];
        // Searching for the same quote that opened the value lets it hold the other quote or a
        // '>'.
        const std::size_t valueEnd = svg.find(quote, at);
        // An unclosed value ends the scan; attributes read before it are kept.
        if (valueEnd == std::string_view::npos) {
            break;
        }
        // emplace does not overwrite, so the first of two equal names wins.
        attributes.emplace(name, std::string(svg.substr(at, valueEnd - at)));
        at = valueEnd + 1;
    }
    return attributes;
}
}  // namespace

std::optional<SvgPathElement> SvgDocument::FindPath(std::string_view svg, std::string_view id) {
    constexpr std::string_view kTag = "<path";
    for (std::size_t at = svg.find(kTag); at != std::string_view::npos;
         at = svg.find(kTag, at + kTag.size())) {
        const std::size_t after = at + kTag.size();
        if (after < svg.size() && !IsSpace(svg[after]) && svg[after] != '/' && svg[after] != '>') {
            continue;  // <pathSomething>
        }
        const auto attributes = ReadAttributes(svg, after);
        const auto data = attributes.find("d");
        // A path without data is passed over even when its id matches.
        if (data == attributes.end()) {
            continue;
        }
        const auto ownId = attributes.find("id");
        const std::string elementId = ownId == attributes.end() ? "" : ownId->second;
        // An empty id accepts the first element that gets this far.
        if (!id.empty() && elementId != id) {
            continue;
        }
        return SvgPathElement{elementId, data->second, attributes.contains("transform")};
    }
    return std::nullopt;
}

}  // namespace PathImport
