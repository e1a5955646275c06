#pragma once
// C ABI of the geometry library. The game opens the library by name and looks these three
// entry points up; it calls them from its main thread only. Point buffers are x, y pairs.

#include <cstdint>

extern "C" {

/// Distance, in outline units (before scaling), between consecutive points of later
/// makePolyline results. Values that are not finite and positive are ignored.
[[gnu::visibility("default")]] void setSpacing(double spacing);

/// Flattens `count` points (2 x count doubles) with one command each, keeps the result
/// for getPolyline and returns its point count. The result is scaled by (sx, sy), turned by
/// `angle` radians about the origin and moved by (x, y), in that order.
/// Commands: 0 move to, 1 line to, 2 quadratic control, 3 cubic control, 4 curve end,
/// 5 close. What cannot be read is skipped; the result may have no points.
[[gnu::visibility("default")]] int makePolyline(const double* points, const std::uint32_t* commands,
                                                int count, float x, float y, float angle, float sx,
                                                float sy);

/// Copies the last result into `buffer`, which holds 2 x (the returned count) floats.
[[gnu::visibility("default")]] void getPolyline(float* buffer);
}
