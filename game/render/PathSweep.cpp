/*
 * Walks a polyline segment by segment and emits rings from a cursor that holds the latest
 * position, direction, length and width. Walk sends the opening ring and start cap, then for each
 * segment a corner fan and a ring, and last the end cap. Bend is a separate pass over vertices the
 * caller has already built from those rings.
 */
#include "game/render/PathSweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "game/geometry/Polyline.h"
#include "game/geometry/PolylinePosition.h"
#include "game/render/CornerFan.h"

namespace Tavi {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float CAP_STEP = Engine::Mathf::PI / 8;

/// Where the sweep stands after its latest ring.
struct Cursor {
    Vector2 position;
    Vector2 direction;
    float length;
    float width;
};

// Rings follow a half circle behind the start point, from narrow to full width. For width 0.1 the
// first sits 0.046 back and is 0.038 wide; the fourth is back at the start point with the full
// 0.1.
void StartCap(const Cursor& at, const PathSweep::RingSink& ring) {
    for (int i = 1; i <= PathSweep::CAP_RINGS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        const float back = (at.width / 2) * std::cos(theta);
        ring({at.position - at.direction * back, at.direction, at.length - back,
              at.width * std::sin(theta)});
    }
}

// The mirror of the start cap: for width 0.1 the first ring is 0.019 ahead and 0.092 wide, the
// fourth 0.05 ahead with practically no width.
void EndCap(const Cursor& at, const PathSweep::RingSink& ring) {
    for (int i = 1; i <= PathSweep::CAP_RINGS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        const float ahead = (at.width / 2) * std::sin(theta);
        ring({at.position + at.direction * ahead, at.direction, at.length + ahead,
              at.width * std::cos(theta)});
    }
}

/// The previous ring's width and length at the corner point; only the direction turns.
void Fan(const Cursor& at, Vector2 corner, Vector2 next, const PathSweep::RingSink& ring) {
    const int count = CornerFan::RingCount(glm::dot(next, at.direction));
    // The first fan ring keeps the old direction and the last has the new one, so the fan joins
    // both segments without a gap.
    for (int i = 0; i < count; ++i)
        ring({corner, CornerFan::Direction(at.direction, next, i, count), at.length, at.width});
}

}  // namespace

void PathSweep::Walk(const Polyline& poly, const PolylinePosition& start, float length,
                     const WidthAt& width, const RingSink& ring) {
    const std::vector<Vector2>& points = poly.Points();
    const int count = static_cast<int>(points.size());
    const int first = start.seg;
    // The start segment needs both its end points, so a start on the last point yields no rings,
    // not even caps.
    if (first < 0 || first + 1 >= count)
        return;
    Cursor at{start.pos, Engine::Vectors::Normalized(points[first + 1] - points[first]),
              start.length, width(start.length)};
    ring({at.position, at.direction, at.length, at.width, true});
    StartCap(at, ring);

    float remaining = length;
    // A length beyond the end of the path stops at the last point, and the end cap goes there.
    for (int j = first + 1; remaining > 0 && j < count; ++j) {
        const Vector2 along = points[j] - points[j - 1];
        const float l = glm::length(along);
        // A repeated point has no direction to turn to.
        if (l <= 0)
            continue;
        const Vector2 next = along / l;
        // The start segment is entered at the cursor, part of the way along.
        const bool entered = j == first + 1;
        if (!entered)
            Fan(at, points[j - 1], next, ring);
        const Vector2 from = entered ? start.pos : points[j - 1];
        // Starting 0.5 into a segment of length 2 leaves 1.5 of it.
        const float available = entered ? l - start.segLength : l;
        float step = 0;
        if (remaining >= available) {
            at.position = points[j];
            step = available;
        } else {
            at.position = from + next * remaining;
            step = remaining;
        }
        at.length += step;
        at.width = width(at.length);
        at.direction = next;
        ring({at.position, at.direction, at.length, at.width});
        // Subtracting the whole segment ends the loop once the length runs out. With 3 to go over
        // two segments of 2, the rings stand at 2 and 3, and the rest is then -1.
        remaining -= available;
    }
    EndCap(at, ring);
}

void PathSweep::Bend(Engine::MeshBuilder& mesh, float radius, bool bendNormals) {
    Bend(mesh, radius, bendNormals, 0, mesh.Vertices().size());
}

// Works in place and is not repeatable: a vertex bent twice turns twice. The range should hold
// only vertices written since the last bend.
void PathSweep::Bend(Engine::MeshBuilder& mesh, float radius, bool bendNormals, std::size_t first,
                     std::size_t count) {
    std::vector<Vector3>& vertices = mesh.Vertices();
    std::vector<Vector3>& normals = mesh.Normals();
    const std::size_t end = std::min(vertices.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
        const Vector2 turn = BendTurn(vertices[i].x, radius);
        Turn(vertices[i], turn);
        if (bendNormals && i < normals.size())
            Turn(normals[i], turn);
    }
}

Engine::Vector2 PathSweep::BendTurn(float x, float radius) {
    // Half the arc angle, because the chord from the origin to a point on the circle leans by half
    // the angle it spans. For x = 1 and radius 1, (1, 0) goes to about (0.88, 0.48), 1.02 from the
    // axis. The radius must not be 0.
    const float angle = x / radius * 0.5f;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace Tavi
