#pragma once
// One piece of piped cream as a mesh. The piece starts at a cursor on the guide polyline and
// grows as the piping step advances it; while it grows or settles the whole piece is rebuilt
// every frame as a tube: the brush's cross-section swept along the polyline with rounded
// caps, fans of extra rings at sharp corners, an optional twist, a falling lift near the
// nozzle and a swelling of the width while it settles. On a side surface the vertices are
// bent around the cake's vertical axis.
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
    void EnableShadow(bool enabled);
    void UpdateMesh();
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
    using AppendFunction = void (StrokeDisplay::*)(float width, Engine::Vector2 position,
                                                   Engine::Vector2 direction, float length);

    bool BuildGeometry();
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
    float WidthAt(float length) const;
    void AddVertex(float vx, float vy, float vz, float nx, float ny, float nz, float u, float v);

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
};

}  // namespace Tavi
