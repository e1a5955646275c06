#pragma once
// Reads the command encoding of an authored outline into a FlatOutline. Anything it cannot
// read (a curve without its end, an unknown code, a coordinate that is not a sane finite
// number) is skipped; reading goes on with the next point.

#include <cstdint>
#include <span>

#include "native/geometry/FlatOutline.h"
#include "native/geometry/Point2.h"

namespace GeometryLib {

enum class OutlineCommand : std::uint32_t {
    MoveTo = 0,
    LineTo = 1,
    QuadraticControl = 2,
    CubicControl = 3,
    CurveEnd = 4,
    Close = 5,
};

class OutlineReader {
public:
    OutlineReader(std::span<const Point2> points, std::span<const std::uint32_t> commands);

    void ReadInto(FlatOutline& outline) const;

private:
    /// Returns how many points the command at `index` used (at least one).
    std::size_t ReadCommand(std::size_t index, FlatOutline& outline) const;
    std::size_t ReadQuadratic(std::size_t index, FlatOutline& outline) const;
    std::size_t ReadCubic(std::size_t index, FlatOutline& outline) const;
    bool HasCommand(std::size_t index, OutlineCommand command) const;
    bool IsReadable(std::size_t index) const;

    std::span<const Point2> points_;
    std::span<const std::uint32_t> commands_;
};

}  // namespace GeometryLib
