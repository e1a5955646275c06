// Arbitrary text through the SVG path importer (as path data and as an SVG file), and what
// it imports through the native library: nothing may crash, and an outline always pairs
// each finite point with one command.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "native/geometry/GeometryApi.h"
#include "tools/path_import/OutlinePlacement.h"
#include "tools/path_import/SvgDocument.h"
#include "tools/path_import/SvgPathParser.h"
#include "tools/path_import/TemplateFields.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Import(std::string_view data) {
    auto result = PathImport::SvgPathParser::Parse(data);
    auto& outline = result.outline;
    Check(outline.svgPoints.size() == outline.svgCommands.size());
    Check(result.Ok() || result.errorOffset <= data.size());
    PathImport::OutlinePlacement{.scale = 0.01, .flipY = true, .center = true}.Apply(outline);
    std::vector<double> raw;
    for (const auto& p : outline.svgPoints) {
        raw.insert(raw.end(), {p.x, p.y});
    }
    PathImport::TemplateFields::ToJson(outline);
    setSpacing(0.05);
    const int n = makePolyline(raw.data(), outline.svgCommands.data(),
                               static_cast<int>(outline.svgCommands.size()), 0, 0, 0, 1, 1);
    std::vector<float> points(2 * static_cast<std::size_t>(n));
    getPolyline(points.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Import(text);
    if (const auto element = PathImport::SvgDocument::FindPath(text, "")) {
        Import(element->data);
    }
    return 0;
}
