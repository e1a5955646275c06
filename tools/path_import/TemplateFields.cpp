/*
 * Rounds an outline's coordinates and writes them with its commands as JSON text.
 */
#include "tools/path_import/TemplateFields.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace PathImport {

namespace {
double Rounded(double value) {
    // Six decimals survive: 0.1234567 becomes 0.123457.
    const double rounded = std::round(value * 1e6) / 1e6;
    // Coordinates too large to round keep their value; -0 prints as 0.
    return (std::isfinite(rounded) ? rounded : value) + 0.0;
}
}  // namespace

std::string TemplateFields::ToJson(const ImportedOutline& outline, int indent) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const Tavi::Vector2d& p : outline.svgPoints) {
        points.push_back({{"x", Rounded(p.x)}, {"y", Rounded(p.y)}});
    }
    // The ordered type prints keys as inserted, svgPoints first.
    nlohmann::ordered_json fields;
    fields["svgPoints"] = std::move(points);
    fields["svgCommands"] = outline.svgCommands;
    // A negative indent puts everything on one line.
    return fields.dump(indent);
}

}  // namespace PathImport
