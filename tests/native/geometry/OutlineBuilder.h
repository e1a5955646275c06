#pragma once
// Builds outlines in the library's command encoding and reads its results back.

#include <cstdint>
#include <limits>
#include <vector>

#include "native/geometry/GeometryApi.h"

namespace GeometryTest {

enum Command : std::uint32_t { Move = 0, Line = 1, Quad = 2, Cubic = 3, End = 4, Close = 5 };

struct Point {
    double x;
    double y;
};

struct Placed {
    float x = 0, y = 0, angle = 0, sx = 1, sy = 1;
};

struct OutlineBuilder {
    std::vector<double> points;
    std::vector<std::uint32_t> commands;

    OutlineBuilder& Add(std::uint32_t command, double x, double y) {
        points.push_back(x);
        points.push_back(y);
        commands.push_back(command);
        return *this;
    }
    int Count() const { return static_cast<int>(commands.size()); }

    /// Flattens at `spacing` and returns the points that getPolyline hands back.
    std::vector<Point> Flatten(double spacing, Placed placed = {}) const {
        setSpacing(spacing);
        const int n = makePolyline(points.data(), commands.data(), Count(), placed.x, placed.y,
                                   placed.angle, placed.sx, placed.sy);
        // One spare pair after the result catches writes beyond the promised count.
        const float canary = std::numeric_limits<float>::lowest();
        std::vector<float> buffer(2 * static_cast<std::size_t>(n) + 2, canary);
        getPolyline(buffer.data());
        std::vector<Point> result;
        for (int i = 0; i < n; ++i) {
            result.push_back({buffer[2 * i], buffer[2 * i + 1]});
        }
        overrun = buffer[2 * n] != canary || buffer[2 * n + 1] != canary;
        return result;
    }
    mutable bool overrun = false;
};

}  // namespace GeometryTest
