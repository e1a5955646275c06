#pragma once
// Brushes, tips and stroke displays for the piping tests.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/tools/piping/TipShapeSegment.h"

namespace Engine {
class Mesh;
}

namespace Tavi {

class Brush;
class StrokeDisplay;

namespace Testing {

/// An arc of `points` points from the left edge over the top to the right edge, radius 0.5
/// about (0, `centreHeight`), in the order that faces outwards.
TipShapeSegment Arc(int points, float centreHeight = 0, float sweepDegrees = 180);

/// A brush object with one tip of the given segments, initialised.
Brush* MakeBrush(std::vector<TipShapeSegment> segments, float twist = 0);

/// A stroke display with its mesh filter and renderer.
StrokeDisplay* MakeStrokeDisplay();

/// Vertex `index` of ring `ring` for rings of `ringSize` vertices.
Engine::Vector3 RingVertex(const Engine::Mesh& mesh, int ringSize, int ring, int index);
/// Average of a ring's vertices.
Engine::Vector3 RingCentre(const Engine::Mesh& mesh, int ringSize, int ring);
int RingCount(const Engine::Mesh& mesh, int ringSize);

}  // namespace Testing
}  // namespace Tavi
