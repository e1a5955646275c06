/*
 * Turns the arc's end points and radii into a centre, a start angle and a signed turn on the unit
 * circle, then cuts the turn into equal pieces. Each piece is built on the unit circle and mapped
 * back by scaling, rotating and shifting.
 */
#include "tools/path_import/SvgArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PathImport {

namespace {
using Tavi::Vector2d;

Vector2d Rotate(Vector2d v, double cosine, double sine) {
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

std::array<Vector2d, 3> StraightPiece(Vector2d from, Vector2d to) {
    return {from + (to - from) / 3.0, from + (to - from) * (2.0 / 3.0), to};
}

bool IsFinite(Vector2d v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Follows the endpoint-to-centre conversion of the SVG implementation notes, radii
// scaled up when they cannot span the two end points.
std::vector<std::array<Vector2d, 3>> SvgArc::ToCubics() const {
    if (from == to) {
        return {};
    }
    double rx = std::abs(radii.x);
    double ry = std::abs(radii.y);
    if (rx == 0 || ry == 0) {
        return {StraightPiece(from, to)};
    }
    const double phi = rotationDegrees * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // Half the chord in the ellipse's own axes, with the midpoint of the chord as origin.
    const Vector2d half = Rotate((from - to) / 2.0, cosPhi, -sinPhi);
    const double lambda = (half.x * half.x) / (rx * rx) + (half.y * half.y) / (ry * ry);
    // From (0,0) to (4,0) with both radii 1, lambda is 4, so both radii double to 2 and just span
    // the chord.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator =
        rx * rx * ry * ry - rx * rx * half.y * half.y - ry * ry * half.x * half.x;
    const double denominator = rx * rx * half.y * half.y + ry * ry * half.x * half.x;
    // Rounding can push the numerator slightly below zero when the radii only just reach; the
    // clamp keeps the root real.
    const double root = std::sqrt(std::max(0.0, numerator / denominator));
    // Two centres fit the same radii and end points; the sign picks the one that matches the
    // flags.
    const double coefficient = largeArc != sweep ? root : -root;
    const Vector2d centreLocal{coefficient * rx * half.y / ry, -coefficient * ry * half.x / rx};
    const Vector2d centre = Rotate(centreLocal, cosPhi, sinPhi) + (from + to) / 2.0;

    const Vector2d startUnit{(half.x - centreLocal.x) / rx, (half.y - centreLocal.y) / ry};
    const Vector2d endUnit{(-half.x - centreLocal.x) / rx, (-half.y - centreLocal.y) / ry};
    const double start = std::atan2(startUnit.y, startUnit.x);
    double turn = std::atan2(endUnit.y, endUnit.x) - start;
    // atan2 differences can go the wrong way round: from 170 to -170 degrees gives -340, which a
    // positive sweep turns into 20.
    if (sweep && turn < 0) {
        turn += 2 * std::numbers::pi;
    } else if (!sweep && turn > 0) {
        turn -= 2 * std::numbers::pi;
    }
    // Extreme radii can overflow the steps above; the chord stands in for the arc then.
    if (!std::isfinite(turn) || !IsFinite(centre)) {
        return {StraightPiece(from, to)};
    }

    // The small allowance stops rounding from adding a piece: a half turn gives two, not three.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(turn) / (std::numbers::pi / 2) - 1e-9)));
    const double step = turn / pieces;
    // About 0.552 for a quarter turn, and negative for a negative turn, which points the tangents
    // the other way.
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](Vector2d unit) {
        return Rotate({unit.x * rx, unit.y * ry}, cosPhi, sinPhi) + centre;
    };
    std::vector<std::array<Vector2d, 3>> result;
    for (int i = 0; i < pieces; ++i) {
        const double a = start + step * i;
        const double b = a + step;
        const Vector2d p0{std::cos(a), std::sin(a)};
        const Vector2d p3{std::cos(b), std::sin(b)};
        const Vector2d c1 = p0 + Vector2d{-p0.y, p0.x} * handle;
        const Vector2d c2 = p3 - Vector2d{-p3.y, p3.x} * handle;
        // The last piece ends on the given point itself, so rounding leaves no gap before the next
        // command.
        result.push_back({onEllipse(c1), onEllipse(c2), i + 1 == pieces ? to : onEllipse(p3)});
    }
    return result;
}

}  // namespace PathImport
