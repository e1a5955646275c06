#include "native/geometry/FlatOutline.h"

#include <algorithm>
#include <cmath>

namespace GeometryLib {

namespace {
// Enough pieces for any curve a designer draws; bounds the work per curve.
constexpr int kMaxPiecesPerCurve = 1024;
}  // namespace

FlatOutline::FlatOutline(double tolerance, std::size_t maxPoints)
    : tolerance_(tolerance), maxPoints_(maxPoints) {}

void FlatOutline::MoveTo(Point2 p) {
    Append(p);
    subPathStart_ = p;
    hasCurrent_ = true;
}

void FlatOutline::LineTo(Point2 p) {
    if (!hasCurrent_) {
        MoveTo(p);
        return;
    }
    Append(p);
}

void FlatOutline::QuadTo(Point2 control, Point2 end) {
    if (!hasCurrent_) {
        MoveTo(end);
        return;
    }
    const Point2 start = points_.back();
    // B'' = 2 (P0 - 2 P1 + P2) for the whole curve.
    const int pieces = PieceCount(2.0 * Length(start - control * 2.0 + end));
    for (int i = 1; i <= pieces && !IsFull(); ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double u = 1.0 - t;
        Append(start * (u * u) + control * (2.0 * u * t) + end * (t * t));
    }
}

void FlatOutline::CubicTo(Point2 control1, Point2 control2, Point2 end) {
    if (!hasCurrent_) {
        MoveTo(end);
        return;
    }
    const Point2 start = points_.back();
    // |B''| never exceeds 6 times the larger second difference of the control points.
    const double bend = std::max(Length(start - control1 * 2.0 + control2),
                                 Length(control1 - control2 * 2.0 + end));
    const int pieces = PieceCount(6.0 * bend);
    for (int i = 1; i <= pieces && !IsFull(); ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double u = 1.0 - t;
        Append(start * (u * u * u) + control1 * (3.0 * u * u * t) + control2 * (3.0 * u * t * t) +
               end * (t * t * t));
    }
}

void FlatOutline::Close() {
    if (!hasCurrent_) {
        return;
    }
    Append(subPathStart_);
}

void FlatOutline::Append(Point2 p) {
    if (!IsFull()) {
        points_.push_back(p);
    }
}

// Equal parameter steps deviate from the curve by at most bound / (8 n^2).
int FlatOutline::PieceCount(double secondDerivativeBound) const {
    const double pieces = std::ceil(std::sqrt(secondDerivativeBound / (8.0 * tolerance_)));
    if (!(pieces >= 1.0)) {
        return 1;
    }
    return static_cast<int>(std::min(pieces, static_cast<double>(kMaxPiecesPerCurve)));
}

}  // namespace GeometryLib
