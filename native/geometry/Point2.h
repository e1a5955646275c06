#pragma once
// Double-precision point of the library's own; the caller's buffers are read into these.

#include <cmath>

namespace GeometryLib {

struct Point2 {
    double x = 0;
    double y = 0;

    friend Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Point2 operator*(Point2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Point2, Point2) = default;
};

// Readable coordinates stay far below the square root of the double range.
inline double Length(Point2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline Point2 Lerp(Point2 a, Point2 b, double t) {
    return a + (b - a) * t;
}

}  // namespace GeometryLib
