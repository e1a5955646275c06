#pragma once
// One piece of piped cream as a mesh. The piece starts at a cursor on the guide polyline and
// grows as the piping step advances it; while it grows or settles it is rebuilt every frame
// as a tube: the brush's cross-section swept along the polyline with rounded caps, fans of
// extra rings at sharp corners, an optional twist, a falling lift near the nozzle and a
// swelling of the width while it settles. On a side surface the vertices are bent around the
// cake's vertical axis.
//
// Most of a growing piece is the same from one frame to the next: only the rings near the
// nozzle fall and only the new end is added. Each ring remembers what it was built from, and
// a rebuild rewrites only the rings whose inputs changed and hands the mesh only the part from
// the first of them on.
//
// Each display builds in its own buffers, kept while the piece grows or settles and given back
// once it freezes.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshBuilder.h"
#include "game/geometry/PolylinePosition.h"

namespace Engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Tavi {

class Brush;
class Polyline;
struct SweepRing;
struct TipShapeSegment;

class StrokeDisplay : public Engine::Behaviour {
public:
    /// Room for a typical piece, so rebuilding one every frame does not grow the buffers.
    static constexpr std::size_t BUFFER_VERTICES = 1000;
    static constexpr std::size_t BUFFER_INDICES = 2000;

    /// A new display from the asset manager's template below `parent`; null without one.
    static StrokeDisplay* Create(Engine::Transform& parent);

    // Authored.
    Engine::Ref<Engine::MeshFilter> meshFilter;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;

    /// `poly` is shared with the step; the width profile runs over `maxLength`, the whole
    /// path. `colors` are baked into the cream texture of a copy of `material`.
    void Init(Engine::Ref<Brush> brush, std::shared_ptr<const Polyline> poly, float maxLength,
              const PolylinePosition& start, float surfaceRadius,
              const std::vector<Engine::Color>& colors,
              const std::shared_ptr<Engine::Material>& material);
    /// Grows the piece by `delta` length units and restarts the settling effects.
    void Advance(float delta);
    /// Shows `length` of settled cream at once.
    void ShowPreview(float length);
    /// The fresh end drops onto the surface at once; the swelling goes on. For a piece that
    /// ends where the path ends: no bag stays above it to hang from.
    void LayDown();
    void EnableEffect(bool enabled) { effectEnabled = enabled; }
    /// Runs the settling effects on by `dt` seconds; true once both are over.
    bool Settle(float dt);
    void EnableShadow(bool enabled);
    void UpdateMesh();
    /// The same mesh with every ring rebuilt and the whole of it handed over, as a display
    /// that keeps nothing between frames does: the measure for UpdateMesh.
    void UpdateMesh_Literal();
    /// The piece as it is now; null while it is still empty.
    std::shared_ptr<Engine::Mesh> MakeMesh();

    float Finish() const { return finish; }
    const PolylinePosition& StartPosition() const { return start; }
    float FallTimeLeft() const { return fallTime; }
    /// Vertices held in the build buffers; none once the piece has frozen.
    std::size_t BufferCapacity() const { return buffers.Vertices().capacity(); }
    float ScaleTimeLeft() const { return scaleTime; }
    bool EffectEnabled() const { return effectEnabled; }

    void Update() override;
    void Reflect(Engine::Reflector& r) override;

private:
    /// Width scale and lift shared by the vertices of one ring.
    struct RingShape {
        float scale;
        float lift;
    };
    /// What one ring's vertices are made from; equal bits give equal vertices.
    struct RingInput {
        Engine::Vector2 position;
        Engine::Vector2 direction;
        float length;
        RingShape shape;
    };
    /// ShapeAt's terms that are the same for every ring of one build, with the curves'
    /// values at their ends, where most rings sit.
    struct ShapeTerms {
        float fallStart;
        float fallShare;
        float scaleStart;
        float scaleShare;
        float restingHeight;
        float swollen;
        float settled;
    };
    /// A vertex as built before its lift and its bend, and the bend's turn.
    struct LiftTerms {
        float x;
        float depth;
        float cos;
        float sin;
    };
    struct RingRecord {
        RingInput input;
        Engine::Vector3 min;
        Engine::Vector3 max;
    };
    using AppendFunction = void (StrokeDisplay::*)(float width, Engine::Vector2 position,
                                                   Engine::Vector2 direction, float length);

    bool CanBuild() const;
    bool BuildGeometry();
    bool BuildGeometry_Literal();
    RingInput InputFor(const SweepRing& ring) const;
    void PlaceRing(const SweepRing& ring);
    void AppendRingVertices(const RingInput& input);
    void AppendRingTriangles(int firstVertex);
    void ForgetRings();
    void AppendSweepRing(const SweepRing& ring);
    void AppendClosedRing(const SweepRing& opening);
    void AppendNormal(float width, Engine::Vector2 position, Engine::Vector2 direction,
                      float length);
    void AppendTwist(float width, Engine::Vector2 position, Engine::Vector2 direction,
                     float length);
    void AppendRing(float width, Engine::Vector2 position, Engine::Vector2 direction, float length,
                    bool twisted);
    void AppendSegment(const TipShapeSegment& segment, RingShape shape, Engine::Vector2 position,
                       Engine::Vector2 direction, float length, bool twisted);
    RingShape ShapeAt(float width, float length) const;
    ShapeTerms TermsNow() const;
    RingShape ShapeAt(const ShapeTerms& terms, float width, float length) const;
    float WidthAt(float length) const;
    /// The vertex sits at `depth` below the work plane, less `lift`.
    void AddVertex(float vx, float vy, float depth, float lift, float nx, float ny, float nz,
                   float u, float v);
    void Rebuild(std::size_t first, const RingInput& input);
    void Relift(std::size_t first, float lift);

    float surfaceRadius = 0;
    Engine::Ref<Brush> brush;
    PolylinePosition start;
    float finish = 0;
    std::shared_ptr<const Polyline> poly;
    float maxLength = 0;
    float fallTime = 0;
    float scaleTime = 0;
    bool effectEnabled = true;
    AppendFunction Append = &StrokeDisplay::AppendNormal;
    std::shared_ptr<Engine::Mesh> ownMesh;
    Engine::MeshBuilder buffers;
    /// One per vertex the buffers hold.
    std::vector<LiftTerms> lifts;
    bool keepLifts = false;
    /// The rings the buffers hold, in order.
    std::vector<RingRecord> rings;
    ShapeTerms terms{};
    /// Rings placed so far in the current build.
    std::size_t placed = 0;
    /// Vertices of one ring in the current build.
    std::size_t ringVertices = 0;
    /// Where the next vertex goes: over an old one, or at the end.
    std::size_t cursor = 0;
    /// First vertex and index the current build changed.
    std::size_t changedVertex = 0;
    std::size_t changedIndex = 0;
    /// Whether ownMesh holds what the buffers held before the current build.
    bool meshInSync = false;
};

}  // namespace Tavi
