/*
 * Walks points and commands in step, one command per point, and turns them into drawing calls on a
 * FlatOutline. ReadInto moves on by the number of points ReadCommand reports as used, and curves
 * look ahead for their remaining points first. The walk stops early once the outline is full.
 */
#include "native/geometry/OutlineReader.h"

#include <algorithm>
#include <cmath>

namespace GeometryLib {

namespace {
// Beyond this the differences and lengths of the flattening could overflow, and no
// authored outline comes near it.
constexpr double kMaxCoordinate = 1e15;

bool IsSane(double v) {
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}
}  // namespace

// Both spans are cut to the shorter length, so one index fits either. The commands_ initializer
// relies on points_ being set first, which follows their declaration order.
OutlineReader::OutlineReader(std::span<const Point2> points,
                             std::span<const std::uint32_t> commands)
    : points_(points.first(std::min(points.size(), commands.size()))),
      commands_(commands.first(points_.size())) {}

void OutlineReader::ReadInto(FlatOutline& outline) const {
    std::size_t index = 0;
    while (index < points_.size() && !outline.IsFull()) {
        index += ReadCommand(index, outline);
    }
}

std::size_t OutlineReader::ReadCommand(std::size_t index, FlatOutline& outline) const {
    switch (static_cast<OutlineCommand>(commands_[index])) {
        case OutlineCommand::MoveTo:
            if (IsReadable(index)) {
                outline.MoveTo(points_[index]);
            }
            return 1;
        case OutlineCommand::LineTo:
        case OutlineCommand::CurveEnd:  // an end without controls is a straight curve
            if (IsReadable(index)) {
                outline.LineTo(points_[index]);
            }
            return 1;
        case OutlineCommand::QuadraticControl:
            return ReadQuadratic(index, outline);
        case OutlineCommand::CubicControl:
            return ReadCubic(index, outline);
        case OutlineCommand::Close:
            // The point stored with a close is not looked at, so its coordinates may be anything.
            outline.Close();
            return 1;
    }
    return 1;
}

std::size_t OutlineReader::ReadQuadratic(std::size_t index, FlatOutline& outline) const {
    // Without an end only the control is skipped: codes 2, 1 give nothing for the first point,
    // then a line to the second.
    if (!HasCommand(index + 1, OutlineCommand::CurveEnd)) {
        return 1;
    }
    if (IsReadable(index) && IsReadable(index + 1)) {
        outline.QuadTo(points_[index], points_[index + 1]);
    }
    return 2;
}

std::size_t OutlineReader::ReadCubic(std::size_t index, FlatOutline& outline) const {
    if (!HasCommand(index + 1, OutlineCommand::CubicControl) ||
        !HasCommand(index + 2, OutlineCommand::CurveEnd)) {
        return 1;
    }
    // One bad coordinate drops the whole curve but still uses up its three points; otherwise its
    // end would be read again as a line.
    if (IsReadable(index) && IsReadable(index + 1) && IsReadable(index + 2)) {
        outline.CubicTo(points_[index], points_[index + 1], points_[index + 2]);
    }
    return 3;
}

bool OutlineReader::HasCommand(std::size_t index, OutlineCommand command) const {
    return index < commands_.size() && commands_[index] == static_cast<std::uint32_t>(command);
}

bool OutlineReader::IsReadable(std::size_t index) const {
    return IsSane(points_[index].x) && IsSane(points_[index].y);
}

}  // namespace GeometryLib
