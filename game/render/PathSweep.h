#pragma once
// The walk along a guide polyline that the cream tube and the guide band share: rings from a
// cursor for a given length, a rounded cap of four rings at each end, fans of extra rings
// where the path turns sharply. Each ring goes to the caller, who turns it into vertices; the
// walk itself keeps no state between calls.

#include <cstddef>
#include <functional>

#include "engine/core/Math.h"

namespace Engine {
class MeshBuilder;
}

namespace Tavi {

class Polyline;
struct PolylinePosition;

/// One ring of a sweep: its centre in the work plane, the unit direction of the path there,
/// the path length it stands at and its width.
struct SweepRing {
    Engine::Vector2 position;
    Engine::Vector2 direction;
    float length = 0;
    float width = 0;
    /// The first ring, at the start point itself: nothing before it to join to.
    bool opening = false;
};

class PathSweep {
public:
    static constexpr int CAP_RINGS = 4;

    using WidthAt = std::function<float(float length)>;
    using RingSink = std::function<void(const SweepRing& ring)>;

    /// Rings for `length` along `poly` from `start`, in order: the opening ring, the start
    /// cap, a ring at every polyline point passed (after the corner's fan), one where the
    /// length runs out, and the end cap. `width` gives the width at a path length. Nothing
    /// when `start` is not on a segment of `poly`.
    static void Walk(const Polyline& poly, const PolylinePosition& start, float length,
                     const WidthAt& width, const RingSink& ring);

    /// Bends built vertices around the vertical axis `radius` behind the work plane, by
    /// x / radius * 0.5 radians; normals turn with them when `bendNormals`.
    static void Bend(Engine::MeshBuilder& mesh, float radius, bool bendNormals);
    /// Cosine and sine of the bend at `x`.
    static Engine::Vector2 BendTurn(float x, float radius);
    /// Turns `v` about the vertical axis by a BendTurn.
    static void Turn(Engine::Vector3& v, Engine::Vector2 turn) {
        v = {v.x * turn.x - v.z * turn.y, v.y, v.x * turn.y + v.z * turn.x};
    }
    /// The same for `count` vertices from `first`, for a mesh rewritten in parts.
    static void Bend(Engine::MeshBuilder& mesh, float radius, bool bendNormals, std::size_t first,
                     std::size_t count);
};

}  // namespace Tavi
