/*
 * Builds a flat band with rounded ends along a guide path and scrolls its texture. Init writes
 * vertex pairs across the path into the buffers shared through StrokeDisplay, joins each pair to
 * the one before, bends the result if the surface is curved, and hands one mesh to both filters.
 * Update then shifts the texture offset. Because the buffers are shared, they must be cleared
 * first and turned into a mesh before anything else fills them.
 */
#include "game/tools/piping/Guideline.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/geometry/Polyline.h"
#include "game/tools/piping/CornerFan.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

using Engine::Vector2;

namespace {
// Four steps of an eighth of PI make a quarter turn, which takes a cap between its narrow end and
// the full width.
constexpr int CAP_PAIRS = 4;
constexpr float CAP_STEP = Engine::Mathf::PI / 8;
}  // namespace

void Guideline::Init(const Polyline& poly, float radius) {
    const std::vector<Vector2>& points = poly.Points();
    if (points.size() < 2) {
        Engine::Log::Warning("Guideline: a guide path needs at least two points");
        return;
    }
    // Back onto the surface plane when the display sits in front of it.
    if (Engine::Transform* parent = GetTransform().Parent()) {
        const float scaleZ = parent->LocalScale().z;
        // Cancels the parent's offset in its scaled space: z = 2 at scale 0.5 gives a local z of
        // -4, which scales back to -2. A zero scale or a negative quotient leaves the position
        // alone.
        const float quotient = scaleZ != 0 ? parent->LocalPosition().z / scaleZ : 0;
        if (quotient > 0)
            GetTransform().SetLocalPosition({0, 0, -quotient});
    }
    // AddVertex reads both length and guidelineWidth, so they must be set before the first vertex
    // is added.
    length = poly.Length();
    guidelineWidth = GUIDELINE_WIDTH;
    const float w = guidelineWidth;
    Vector2 dir = Engine::Vectors::Normalized(points[1] - points[0]);
    if (renderer)
        renderer->Material()->SetColor(Engine::Color::Green());

    StrokeDisplay::MeshBuffers& buffers = StrokeDisplay::Buffers();
    buffers.vertices.clear();
    buffers.normals.clear();
    buffers.uvs.clear();
    buffers.indices.clear();

    // The first pair has no earlier pair to join, so it goes in without triangles.
    AppendVertices(points[0], dir, -w / 2, w);
    for (int i = 1; i <= CAP_PAIRS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        // Runs from 0.46 w behind the start at width 0.38 w up to the start itself at full width.
        const float e = w * std::cos(theta) * -0.5f;
        Append(points[0] + dir * e, dir, e, w * std::sin(theta));
    }

    float remaining = poly.Length();
    float distance = 0;
    Vector2 end = points[0];
    for (std::size_t j = 1; remaining > 0 && j < points.size(); ++j) {
        const Vector2 along = points[j] - points[j - 1];
        const float l = glm::length(along);
        // A repeated point has no direction to turn to.
        if (l <= 0)
            continue;
        const Vector2 nd = along / l;
        // Fan rings turn from the old direction to the new one about the corner point. They share
        // one distance, so the texture does not advance while the band turns.
        const int fan = CornerFan::RingCount(glm::dot(nd, dir));
        for (int i = 0; i < fan; ++i)
            Append(points[j - 1], CornerFan::Direction(dir, nd, i, fan), distance, w);
        float step = 0;
        if (remaining >= l) {
            end = points[j];
            step = l;
        } else {
            // Less path is left than this segment is long, so the band ends inside it.
            end = points[j - 1] + nd * remaining;
            step = remaining;
        }
        distance += step;
        Append(end, nd, distance, w);
        dir = nd;
        remaining -= l;
    }

    for (int i = 1; i <= CAP_PAIRS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        // Mirrors the start: from 0.19 w past the end at width 0.92 w out to half a width, where
        // the band closes to a point.
        const float e = w * std::sin(theta) * 0.5f;
        Append(end + dir * e, dir, distance + e, w * std::cos(theta));
    }
    if (radius > 0)
        StrokeDisplay::BendBuffers(radius, false);
    // From here on length serves Update as the scroll range, no longer the path length that
    // AddVertex needed. A path of length 4 gives 3, so the offset restarts below -4.1.
    length = poly.Length() * 0.5f + 1;

    auto mesh = StrokeDisplay::CreateMesh();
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

void Guideline::Append(Vector2 position, Vector2 direction, float distance, float width) {
    AppendVertices(position, direction, distance, width);
    StrokeDisplay::MeshBuffers& b = StrokeDisplay::Buffers();
    const int c = static_cast<int>(b.vertices.size());
    // The last four vertices are the previous pair and the new one; two triangles fill the quad
    // between them. At least one pair must already be in the buffers.
    b.indices.insert(b.indices.end(), {c - 1, c - 2, c - 3, c - 2, c - 4, c - 3});
}

void Guideline::AppendVertices(Vector2 position, Vector2 direction, float distance, float width) {
    AddVertex(position, direction, -width / 2, distance);
    AddVertex(position, direction, width / 2, distance);
}

void Guideline::AddVertex(Vector2 position, Vector2 direction, float offset, float distance) {
    StrokeDisplay::MeshBuffers& b = StrokeDisplay::Buffers();
    // Later parts of the path lie slightly further out, so overlaps never flicker.
    const float depth = length > 0 ? distance * -0.001f / length - 0.001f : -0.001f;
    // Offsets sideways along the direction turned a quarter left: heading along +x, a negative
    // offset lands below the path and a positive one above.
    b.vertices.emplace_back(position.x - direction.y * offset, position.y + direction.x * offset,
                            depth);
    b.normals.emplace_back(0, 0, -1);
    b.uvs.emplace_back(distance * 0.5f + 1 + guidelineWidth, 0);
}

void Guideline::Reflect(Engine::Reflector& r) {
    r.Field("back", back);
    r.Field("front", front);
    r.Field("renderer", renderer);
}

}  // namespace Tavi
