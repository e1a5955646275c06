#pragma once
// Reads SVG path data ("M 0 0 C 1 2 3 4 5 6 L 7 8 Z": absolute and relative commands,
// H/V/S/T shorthands, arcs) into the outline fields of a BezierPath. Coordinates stay as
// written (SVG's y runs down); OutlinePlacement maps them into the game.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/path_import/ImportedOutline.h"
#include "tools/path_import/PathScanner.h"

namespace PathImport {

struct ParseResult {
    /// Every command read before an error, complete.
    ImportedOutline outline;
    /// Empty on success.
    std::string error;
    std::size_t errorOffset = 0;

    bool Ok() const { return error.empty(); }
};

class SvgPathParser {
public:
    static ParseResult Parse(std::string_view data);

private:
    explicit SvgPathParser(std::string_view data) : scanner_(data) {}

    void Run();
    /// One command letter with every set of arguments that follows it.
    bool ReadCommand(char letter);
    bool ReadArguments(char letter);
    bool ReadMove(bool relative);
    bool ReadLine(bool relative);
    bool ReadHorizontal(bool relative);
    bool ReadVertical(bool relative);
    bool ReadCubic(bool relative);
    bool ReadSmoothCubic(bool relative);
    bool ReadQuadratic(bool relative);
    bool ReadSmoothQuadratic(bool relative);
    bool ReadArc(bool relative);
    void Close();

    std::optional<double> Number();
    std::optional<Tavi::Vector2d> Point(bool relative);
    /// Adds the points of one command, all or (when one is not finite) none; the last
    /// becomes the current point.
    bool Emit(const std::vector<std::pair<Tavi::Vector2d, OutlineCode>>& points);
    void Fail(std::string message);

    PathScanner scanner_;
    ParseResult result_;
    Tavi::Vector2d current_;
    Tavi::Vector2d subPathStart_;
    // Second control of the last cubic and control of the last quadratic, which S and T
    // reflect; empty when the last command was not of that kind.
    std::optional<Tavi::Vector2d> lastCubicControl_;
    std::optional<Tavi::Vector2d> lastQuadraticControl_;
};

}  // namespace PathImport
