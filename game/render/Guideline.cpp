/*
 * Builds a flat triangle strip from the rings of a path sweep, then animates it by sliding the
 * texture offset alone. Init does all the geometry: rings go through Append into a mesh builder,
 * the result is bent if needed and shared by both filters. Update needs only `length` and `t`
 * afterwards. `length` changes meaning inside Init, from path length to scroll period, so the
 * order of steps there matters.
 */
#include "game/render/Guideline.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/Instantiate.h"
#include "game/framework/AssetManager.h"
#include "game/geometry/Polyline.h"
#include "game/render/PathSweep.h"

namespace Tavi {

Guideline* Guideline::New(Engine::Transform& parent, const Polyline& poly, float surfaceRadius) {
    AssetManager* assets = AssetManager::Instance();
    Guideline* line = assets ? Engine::Instantiate<Guideline>(assets->guideline, &parent) : nullptr;
    if (!line)
        return nullptr;
    line->Init(poly, surfaceRadius);
    // The guide stays hidden until the caller activates it, even when Init refused a path that was
    // too short.
    line->GetSceneObject().SetActive(false);
    return line;
}

using Engine::Vector2;

void Guideline::Init(const Polyline& poly, float radius) {
    const std::vector<Vector2>& points = poly.Points();
    if (points.size() < 2) {
        Engine::Log::Warning("Guideline: a guide path needs at least two points");
        return;
    }
    // Back onto the surface plane when the display sits in front of it.
    if (Engine::Transform* parent = GetTransform().Parent()) {
        const float scaleZ = parent->LocalScale().z;
        // Dividing by the parent's scale cancels that scale: with parent z 0.2 and scale 2 the
        // local z is -0.1, which moves the band by -0.2. A zero scale gives no shift.
        const float quotient = scaleZ != 0 ? parent->LocalPosition().z / scaleZ : 0;
        if (quotient > 0)
            GetTransform().SetLocalPosition({0, 0, -quotient});
    }
    // While the band is built this is the plain path length, which AddVertex divides by to spread
    // the depth.
    length = poly.Length();
    guidelineWidth = GUIDELINE_WIDTH;
    if (renderer)
        renderer->Material()->SetColor(Engine::Color::Green());

    Engine::MeshBuilder band;
    PathSweep::Walk(
        poly, poly.StartPosition(), poly.Length(), [this](float) { return guidelineWidth; },
        [this, &band](const SweepRing& ring) {
            // The opening ring has no predecessor, so it adds vertices without triangles. Its
            // texture distance is set back by half a width, to where the tip of the round cap
            // lies.
            if (ring.opening)
                AppendVertices(band, ring.position, ring.direction, ring.length - ring.width / 2,
                               ring.width);
            else
                Append(band, ring.position, ring.direction, ring.length, ring.width);
        });
    if (radius > 0)
        PathSweep::Bend(band, radius, false);
    // Only now may the field become the scroll period, since no more vertices are added. It uses
    // the same 0.5 per unit as the texture coordinate in AddVertex: a path of length 4 gives 3.
    length = poly.Length() * 0.5f + 1;

    auto mesh = band.Build();
    if (back)
        back->SetSharedMesh(mesh);
    if (front)
        front->SetSharedMesh(mesh);
}

void Guideline::Update() {
    const float next = t - Engine::Time::SmoothDeltaTime();
    // Start over once the texture feature has passed the whole band.
    t = next < -1 - length - 0.1f ? 0 : next;
    if (renderer)
        renderer->Material()->SetMainTextureOffset({t, 0});
}

void Guideline::Append(Engine::MeshBuilder& band, Vector2 position, Vector2 direction,
                       float distance, float width) {
    AppendVertices(band, position, direction, distance, width);
    // The last two vertices are the new ring and the two before them the previous one, so rings
    // must be appended in path order, after the opening ring.
    const int c = band.VertexCount();
    band.AddTriangle(c - 1, c - 2, c - 3);
    band.AddTriangle(c - 2, c - 4, c - 3);
}

void Guideline::AppendVertices(Engine::MeshBuilder& band, Vector2 position, Vector2 direction,
                               float distance, float width) {
    AddVertex(band, position, direction, -width / 2, distance);
    AddVertex(band, position, direction, width / 2, distance);
}

void Guideline::AddVertex(Engine::MeshBuilder& band, Vector2 position, Vector2 direction,
                          float offset, float distance) const {
    // Later parts of the path lie slightly further out, so overlaps never flicker.
    const float depth = length > 0 ? distance * -0.001f / length - 0.001f : -0.001f;
    // The offset is measured across the path, positive to the left of travel: for direction (1, 0)
    // and offset 0.05 the vertex moves up by 0.05.
    band.AddVertex({position.x - direction.y * offset, position.y + direction.x * offset, depth},
                   {0, 0, -1}, {distance * 0.5f + 1 + guidelineWidth, 0});
}

void Guideline::Reflect(Engine::Reflector& r) {
    r.Field("back", back);
    r.Field("front", front);
    r.Field("renderer", renderer);
}

}  // namespace Tavi
