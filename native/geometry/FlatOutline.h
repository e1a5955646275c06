#pragma once
// Builds the flattened chain of an outline: every sub-path, curve and line appended in
// order into one list of points, curves cut into straight pieces no further than the
// tolerance from the true curve.

#include <cstddef>
#include <vector>

#include "native/geometry/Point2.h"

namespace GeometryLib {

class FlatOutline {
public:
    /// `tolerance`: largest distance of a straight piece from its curve.
    /// `maxPoints`: the chain stops growing here, so hostile input cannot exhaust memory.
    FlatOutline(double tolerance, std::size_t maxPoints);

    void MoveTo(Point2 p);
    /// Without a current point this starts the chain at `p`.
    void LineTo(Point2 p);
    void QuadTo(Point2 control, Point2 end);
    void CubicTo(Point2 control1, Point2 control2, Point2 end);
    /// Straight back to the start of the current sub-path, which stays the start.
    void Close();

    bool IsFull() const { return points_.size() >= maxPoints_; }
    const std::vector<Point2>& Points() const { return points_; }

private:
    void Append(Point2 p);
    int PieceCount(double secondDerivativeBound) const;

    double tolerance_;
    std::size_t maxPoints_;
    std::vector<Point2> points_;
    Point2 subPathStart_;
    bool hasCurrent_ = false;
};

}  // namespace GeometryLib
