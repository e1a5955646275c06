#pragma once
// The nozzles the game ships with, as tip segments for the content baker and the tools: a
// round nozzle, a star of rounded ridges and a flat ribbon. All of them are one unit wide
// (x from -0.5 to 0.5) and stand on y = 0; each segment runs clockwise round the section,
// the order in which the stroke's triangles face outwards.

#include <vector>

#include "game/tools/piping/TipShapeSegment.h"

namespace Tavi {

class BrushTipShapes {
public:
    /// A circle about (0, 0.5): one smooth segment, closed by repeating its first point.
    static std::vector<TipShapeSegment> Round(int points = 17);
    /// `ridges` rounded ridges about (0, 0.5), one segment each, with hard creases between.
    static std::vector<TipShapeSegment> Star(int ridges = 6, int pointsPerRidge = 5);
    /// A low flat band with a gently domed top and straight edges.
    static std::vector<TipShapeSegment> Ribbon(float height = 0.14f, int topPoints = 7);
};

}  // namespace Tavi
