#pragma once
// Finds the path data of a <path> element in an SVG file, so a drawing can be imported
// straight from the editor's file. Only the element's own "d" is read: transforms on it or
// on its groups are not applied.

#include <optional>
#include <string>
#include <string_view>

namespace PathImport {

struct SvgPathElement {
    std::string id;
    std::string data;
    bool hasTransform = false;
};

class SvgDocument {
public:
    /// The first <path> with path data, or the one whose id is `id` when that is not empty.
    static std::optional<SvgPathElement> FindPath(std::string_view svg, std::string_view id);
};

}  // namespace PathImport
