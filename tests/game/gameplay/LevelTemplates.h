#pragma once
// Small level templates written out as files, for the level choice and its contract.

#include <string>

namespace Testing {

/// A level of one flat surface holding `steps` (JSON objects, comma separated).
inline std::string LevelText(const std::string& name, const std::string& steps = "") {
    return R"({"name": ")" + name + R"(", "id": 1, "components": [{"type": "Tavi.Level"}],
  "children": [{"name": "Cake", "id": 2,
    "components": [{"type": "Tavi.Cake", "fields": {"surfaces": [{"object": 3, "component": "Tavi.CakeSurface"}]}}],
    "children": [{"name": "Top", "id": 3, "components": [{"type": "Tavi.CakeSurface"}],
                  "children": [)" +
           steps + "]}]}]}";
}

/// A piping step over a straight path of `points` points (0 or 1 break it).
inline std::string StrokeText(const std::string& name, int points, const std::string& sections,
                              int options = 3) {
    std::string svgPoints, svgCommands;
    for (int i = 0; i < points; ++i) {
        svgPoints += (i ? "," : "") + std::string(R"({"x": )") + std::to_string(i) + R"(, "y": 0})";
        svgCommands += (i ? ",1" : "0");
    }
    std::string colours;
    for (int i = 0; i < options; ++i)
        colours += (i ? "," : "") + std::string(R"("#FF0000")");
    static int nextId = 100;
    const int path = nextId++;
    return R"({"name": ")" + name + R"(", "components": [{"type": "Tavi.StrokeAuto", "fields": {
        "path": {"object": )" +
           std::to_string(path) + R"(, "component": "Tavi.BezierPath"},
        "sections": )" +
           sections + R"(, "options": [)" + colours + R"(]}}],
      "children": [{"name": "Path", "id": )" +
           std::to_string(path) + R"(, "components": [{"type": "Tavi.BezierPath", "fields": {
        "svgPoints": [)" +
           svgPoints + R"(], "svgCommands": [)" + svgCommands + "]}}]}]}";
}

}  // namespace Testing
