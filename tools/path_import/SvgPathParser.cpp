/*
 * Drives the scanner through the path text one command at a time and appends the resulting points
 * to the outline. Each reader collects its arguments, makes them absolute and hands them to Emit,
 * which checks them, stores them and moves the current point. Smooth commands depend on the
 * control remembered from the command before, so the curve readers set it after Emit has cleared
 * it. The first failure stops the run, and the outline keeps what was stored until then.
 */
#include "tools/path_import/SvgPathParser.h"

#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/path_import/SvgArc.h"

namespace PathImport {

using Tavi::Vector2d;

ParseResult SvgPathParser::Parse(std::string_view data) {
    SvgPathParser parser(data);
    parser.Run();
    // The result is a member, so without the move the whole outline would be copied.
    return std::move(parser.result_);
}

void SvgPathParser::Run() {
    // Blank data is a success with an empty outline.
    if (scanner_.AtEnd()) {
        return;
    }
    std::optional<char> letter = scanner_.Command();
    if (!letter || (*letter != 'M' && *letter != 'm')) {
        Fail("path data must begin with a move (M or m)");
        return;
    }
    // A number after a close also ends in the error below, since Z takes no arguments and the loop
    // then wants a letter.
    while (ReadCommand(*letter) && !scanner_.AtEnd()) {
        letter = scanner_.Command();
        if (!letter) {
            Fail("expected a command letter");
            return;
        }
    }
}

bool SvgPathParser::ReadCommand(char letter) {
    if (letter == 'Z' || letter == 'z') {
        Close();
        return true;
    }
    // The first argument set is required; only the further ones are optional.
    if (!ReadArguments(letter)) {
        return false;
    }
    // Further argument sets repeat the command; after a move they are lines.
    const char repeated = letter == 'M' ? 'L' : letter == 'm' ? 'l' : letter;
    while (scanner_.NumberAhead()) {
        if (!ReadArguments(repeated)) {
            return false;
        }
    }
    return true;
}

bool SvgPathParser::ReadArguments(char letter) {
    const bool relative = std::islower(static_cast<unsigned char>(letter)) != 0;
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'M':
            return ReadMove(relative);
        case 'L':
            return ReadLine(relative);
        case 'H':
            return ReadHorizontal(relative);
        case 'V':
            return ReadVertical(relative);
        case 'C':
            return ReadCubic(relative);
        case 'S':
            return ReadSmoothCubic(relative);
        case 'Q':
            return ReadQuadratic(relative);
        case 'T':
            return ReadSmoothQuadratic(relative);
        case 'A':
            return ReadArc(relative);
        default:
            Fail(std::string("unknown command ") + letter);
            return false;
    }
}

bool SvgPathParser::ReadMove(bool relative) {
    const auto to = Point(relative);
    if (!to || !Emit({{*to, OutlineCode::MoveTo}})) {
        return false;
    }
    // Stored in absolute form even for a relative move, as Close returns to it.
    subPathStart_ = *to;
    return true;
}

bool SvgPathParser::ReadLine(bool relative) {
    const auto to = Point(relative);
    return to && Emit({{*to, OutlineCode::LineTo}});
}

bool SvgPathParser::ReadHorizontal(bool relative) {
    const auto x = Number();
    // From (3,4), "h 5" gives (8,4) and "H 5" gives (5,4).
    return x && Emit({{{relative ? current_.x + *x : *x, current_.y}, OutlineCode::LineTo}});
}

bool SvgPathParser::ReadVertical(bool relative) {
    const auto y = Number();
    return y && Emit({{{current_.x, relative ? current_.y + *y : *y}, OutlineCode::LineTo}});
}

bool SvgPathParser::ReadCubic(bool relative) {
    const auto first = Point(relative);
    // Each read waits for the one before, so nothing is scanned past a failure. All three points
    // are relative to the same current point, which moves only in Emit.
    const auto second = first ? Point(relative) : std::nullopt;
    const auto to = second ? Point(relative) : std::nullopt;
    if (!to || !Emit({{*first, OutlineCode::CubicControl},
                      {*second, OutlineCode::CubicControl},
                      {*to, OutlineCode::CurveEnd}})) {
        return false;
    }
    // Must come after Emit, which clears both remembered controls.
    lastCubicControl_ = second;
    return true;
}

bool SvgPathParser::ReadSmoothCubic(bool relative) {
    // Mirrors the last control through the current point: with the point at (10,0) and the control
    // at (8,3), the new one is (12,-3). Without a preceding cubic it falls on the current point.
    const Vector2d first = lastCubicControl_ ? current_ * 2.0 - *lastCubicControl_ : current_;
    const auto second = Point(relative);
    const auto to = second ? Point(relative) : std::nullopt;
    if (!to || !Emit({{first, OutlineCode::CubicControl},
                      {*second, OutlineCode::CubicControl},
                      {*to, OutlineCode::CurveEnd}})) {
        return false;
    }
    lastCubicControl_ = second;
    return true;
}

bool SvgPathParser::ReadQuadratic(bool relative) {
    const auto control = Point(relative);
    const auto to = control ? Point(relative) : std::nullopt;
    if (!to || !Emit({{*control, OutlineCode::QuadraticControl}, {*to, OutlineCode::CurveEnd}})) {
        return false;
    }
    lastQuadraticControl_ = control;
    return true;
}

bool SvgPathParser::ReadSmoothQuadratic(bool relative) {
    const Vector2d control =
        lastQuadraticControl_ ? current_ * 2.0 - *lastQuadraticControl_ : current_;
    const auto to = Point(relative);
    if (!to || !Emit({{control, OutlineCode::QuadraticControl}, {*to, OutlineCode::CurveEnd}})) {
        return false;
    }
    // The mirrored control is remembered in turn, so a chain of T commands keeps reflecting.
    lastQuadraticControl_ = control;
    return true;
}

bool SvgPathParser::ReadArc(bool relative) {
    const auto rx = Number();
    const auto ry = rx ? Number() : std::nullopt;
    const auto rotation = ry ? Number() : std::nullopt;
    const auto largeArc = rotation ? scanner_.Flag() : std::nullopt;
    const auto sweep = largeArc ? scanner_.Flag() : std::nullopt;
    // The scanner's Flag reports nothing itself, unlike Number here, so a missing flag is recorded
    // at this point. A failed radius or rotation already has its error.
    if (rotation && !sweep) {
        Fail("expected an arc flag (0 or 1)");
        return false;
    }
    const auto to = sweep ? Point(relative) : std::nullopt;
    if (!to) {
        return false;
    }
    const SvgArc arc{.from = current_,
                     .radii = {*rx, *ry},
                     .rotationDegrees = *rotation,
                     .largeArc = *largeArc,
                     .sweep = *sweep,
                     .to = *to};
    // All pieces are gathered first, so an arc with one bad coordinate adds nothing at all.
    std::vector<std::pair<Vector2d, OutlineCode>> pieces;
    for (const auto& [first, second, end] : arc.ToCubics()) {
        pieces.insert(pieces.end(), {{first, OutlineCode::CubicControl},
                                     {second, OutlineCode::CubicControl},
                                     {end, OutlineCode::CurveEnd}});
    }
    return Emit(pieces);
}

void SvgPathParser::Close() {
    // A close carries a point too, which keeps points and commands the same length.
    result_.outline.Add(subPathStart_, OutlineCode::Close);
    // A command that follows without a new move starts from here.
    current_ = subPathStart_;
    lastCubicControl_.reset();
    lastQuadraticControl_.reset();
}

std::optional<double> SvgPathParser::Number() {
    const auto value = scanner_.Number();
    if (!value) {
        Fail("expected a number");
    }
    return value;
}

std::optional<Vector2d> SvgPathParser::Point(bool relative) {
    const auto x = Number();
    const auto y = x ? Number() : std::nullopt;
    if (!y) {
        return std::nullopt;
    }
    // Reads the current point without changing it, so several calls within one command share one
    // origin.
    return relative ? current_ + Vector2d{*x, *y} : Vector2d{*x, *y};
}

bool SvgPathParser::Emit(const std::vector<std::pair<Vector2d, OutlineCode>>& points) {
    // Checking everything before adding anything is what keeps a command whole; finite arguments
    // can still overflow when added to the current point.
    for (const auto& [point, code] : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            Fail("coordinate out of range");
            return false;
        }
    }
    // An arc between equal end points arrives here empty; it leaves the current point and the
    // remembered controls as they were, and back() below needs an element.
    if (points.empty()) {
        return true;
    }
    for (const auto& [point, code] : points) {
        result_.outline.Add(point, code);
    }
    current_ = points.back().first;
    lastCubicControl_.reset();
    lastQuadraticControl_.reset();
    return true;
}

void SvgPathParser::Fail(std::string message) {
    // Only the first error is kept. Its offset is where the scanner stopped: in "M 0 0 L 5 x" that
    // is 10, the position of the x.
    if (result_.error.empty()) {
        result_.error = std::move(message);
        result_.errorOffset = scanner_.Offset();
    }
}

}  // namespace PathImport
