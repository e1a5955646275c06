// A mesh rewritten from the back, or edited over a range, sends only the changed part to the
// GPU: what it draws after a run of partial uploads must be what a mesh given the same arrays
// at once draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

// Changes a mesh in part, draws it, and compares the picture with that of a reference mesh, while
// the growth of UploadedBytes shows how much was sent. MakeBars turns a list of heights into quads
// and Draw shows one mesh for one render. The counter has to be read before the edit and again
// after the draw, and the mesh must have been drawn once beforehand where only the edit is to be
// measured.
constexpr std::size_t BAR_VERTICES = 4;
constexpr std::size_t BAR_INDICES = 6;
// 48 bytes with a four-byte float. The tests expect this size per vertex even for a mesh given
// positions alone, so it does not depend on which arrays are set.
constexpr std::size_t VERTEX_BYTES = 12 * sizeof(float);

/// Bars side by side across the view, one quad each, of the given heights.
struct Bars {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
};

// Bar i owns vertices 4i to 4i + 3, of which the second and third are its top corners, and indices
// 6i to 6i + 5. Bar 2, for example, has vertices 8 to 11 and starts at x = -0.675. The width is
// fixed for 16 bars between -0.9 and 0.9, so adding or removing bars does not move the others, and
// the kept part of a mesh stays valid.
Bars MakeBars(const std::vector<float>& heights) {
    Bars bars;
    const float width = 1.8f / 16;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const float x = -0.9f + width * static_cast<float>(i);
        const int first = static_cast<int>(bars.positions.size());
        for (const Vector3& p :
             {Vector3{x, -0.9f, 0}, Vector3{x, heights[i], 0},
              Vector3{x + width * 0.8f, heights[i], 0}, Vector3{x + width * 0.8f, -0.9f, 0}}) {
            bars.positions.push_back(p);
            bars.normals.push_back({0, 0, -1});
            bars.uv.push_back({0, 0});
        }
        for (int k : {0, 1, 2, 0, 2, 3})
            bars.triangles.push_back(first + k);
    }
    return bars;
}

template <class T>
std::span<const T> From(const std::vector<T>& values, std::size_t first) {
    // The span is a view into the vector, which must outlive it. A first equal to the size gives
    // an empty tail; a larger one is not allowed.
    return std::span(values).subspan(first);
}

class MeshUploadTest : public RenderTest {
protected:
    // Needs a camera added by the test beforehand. The object is destroyed after the render so
    // that the next Draw shows its own mesh only.
    std::vector<Color32> Draw(const std::shared_ptr<Mesh>& mesh) {
        SceneObject* object = AddUnlitObject(mesh, Color::Green(), {0, 0, 0});
        const auto screen = RenderScreen();
        DestroyImmediate(object);
        return screen->GetPixels32();
    }
};

// The steps run in order on one mesh, so each describes its change against the step before it;
// reordering them would make firstChanged and fits wrong.
struct Step {
    const char* name;
    std::vector<float> heights;
    /// The first bar that differs from the step before.
    std::size_t firstChanged;
    /// Whether the bars' count changed, so the indices do.
    bool indicesChange;
    /// Whether the buffers still hold the bars, so only the changed part is sent.
    bool fits;
};

TEST_F(MeshUploadTest, TailUploadsDrawWhatAWholeUploadDrawsAndSendOnlyTheChangedPart) {
    AddOrthoCamera(1.0f);
    const std::vector<float> eight = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // Compared with the step before, bars 2 to 4 change and bars 5 to 7 do not, yet the tail from
    // bar 2 includes them too.
    const std::vector<float> middle = {0.1f, 0.2f, 0.8f, 0.8f, 0.8f, 0.6f, -0.5f, -0.6f};
    std::vector<float> longer = middle;
    longer.resize(16, 0.3f);
    const std::vector<Step> steps = {
        {"first", eight, 0, true, false},
        {"shrunk", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 5, true, true},
        {"grown back", eight, 5, true, true},
        {"last two lower", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, -0.5f, -0.6f}, 6, false, true},
        {"middle changed", middle, 2, false, true},
        // Beyond the buffers' capacity: they are made again, so the kept bars go up again too.
        {"far longer", longer, 8, true, false},
    };
    auto partial = std::make_shared<Mesh>();
    partial->MarkDynamic();
    for (const Step& step : steps) {
        const Bars bars = MakeBars(step.heights);
        // Limits the start to the end of the array, as From requires. In "shrunk" it is 5 * 4 = 20
        // with 20 vertices, so the tail is empty, the mesh merely gets shorter and no bytes are
        // expected.
        const std::size_t firstVertex =
            std::min(step.firstChanged * BAR_VERTICES, bars.positions.size());
        // When the indices stay the same, the tail starts at their end and is empty.
        const std::size_t firstIndex =
            step.indicesChange ? std::min(step.firstChanged * BAR_INDICES, bars.triangles.size())
                               : bars.triangles.size();
        const std::size_t before = partial->UploadedBytes();
        partial->SetVertexTail(firstVertex, From(bars.positions, firstVertex),
                               From(bars.normals, firstVertex), From(bars.uv, firstVertex));
        partial->SetTriangleTail(firstIndex, From(bars.triangles, firstIndex));
        const std::vector<Color32> drawn = Draw(partial);

        auto whole = std::make_shared<Mesh>();
        whole->SetVertices(bars.positions);
        whole->SetNormals(bars.normals);
        whole->SetUv(bars.uv);
        whole->SetTriangles(bars.triangles);
        EXPECT_EQ(drawn, Draw(whole)) << step.name;

        const std::size_t sent = partial->UploadedBytes() - before;
        // For "last two lower" this is (32 - 24) * 48 = 384 bytes and no indices. "Far longer"
        // does not fit, so its 64 vertices and 96 indices count in full: 3072 + 384 = 3456 bytes.
        const std::size_t vertexBytes =
            (bars.positions.size() - (step.fits ? firstVertex : 0)) * VERTEX_BYTES;
        const std::size_t indexBytes =
            step.indicesChange || !step.fits
                ? (bars.triangles.size() - (step.fits ? firstIndex : 0)) * sizeof(int)
                : 0;
        EXPECT_EQ(sent, vertexBytes + indexBytes) << step.name;
    }
}

/// Collapsed quads at the centre, none visible, before `bars`: the bars' vertices come later in
/// the arrays than one interleaving run holds.
Bars AfterHiddenQuads(std::size_t hidden, const Bars& bars) {
    Bars all;
    all.positions.assign(hidden * BAR_VERTICES, Vector3{0, 0, 0});
    all.normals.assign(hidden * BAR_VERTICES, Vector3{0, 0, -1});
    all.uv.assign(hidden * BAR_VERTICES, Vector2{0, 0});
    for (std::size_t i = 0; i < hidden * BAR_VERTICES; i += BAR_VERTICES) {
        for (int k : {0, 1, 2, 0, 2, 3})
            all.triangles.push_back(static_cast<int>(i) + k);
    }
    // Must be taken before the bars are appended: their indices count from 0 and have to be moved
    // past the hidden vertices. With 2500 hidden quads, index 0 becomes 10000.
    const int offset = static_cast<int>(all.positions.size());
    all.positions.insert(all.positions.end(), bars.positions.begin(), bars.positions.end());
    all.normals.insert(all.normals.end(), bars.normals.begin(), bars.normals.end());
    all.uv.insert(all.uv.end(), bars.uv.begin(), bars.uv.end());
    for (int index : bars.triangles)
        all.triangles.push_back(offset + index);
    return all;
}

TEST_F(MeshUploadTest, LargeMeshesGoUpInRunsThatLandWhereTheyBelong) {
    AddOrthoCamera(1.0f);
    constexpr std::size_t HIDDEN_QUADS = 2500;  // 10 000 vertices ahead of the bars
    const auto meshOf = [](const Bars& bars) {
        auto mesh = std::make_shared<Mesh>();
        mesh->MarkDynamic();
        mesh->SetVertices(bars.positions);
        mesh->SetNormals(bars.normals);
        mesh->SetUv(bars.uv);
        mesh->SetTriangles(bars.triangles);
        return mesh;
    };
    const Bars first = MakeBars({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
    const Bars second = MakeBars({0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f});
    const std::vector<Color32> firstSeen = Draw(meshOf(first));
    const std::vector<Color32> secondSeen = Draw(meshOf(second));
    // If both sets of bars looked alike, the tail check below would pass even when the tail had
    // not arrived.
    ASSERT_NE(firstSeen, secondSeen);

    const Bars large = AfterHiddenQuads(HIDDEN_QUADS, first);
    const std::shared_ptr<Mesh> mesh = meshOf(large);
    EXPECT_EQ(Draw(mesh), firstSeen) << "whole upload";

    // A tail that starts among the hidden quads and spans more than one run.
    const Bars changed = AfterHiddenQuads(HIDDEN_QUADS, second);
    // This is 5001, one past a quad's first vertex, so the tail does not begin on a quad boundary.
    // It leaves 10032 - 5001 = 5031 vertices to send.
    const std::size_t tail = HIDDEN_QUADS * BAR_VERTICES / 2 + 1;
    const std::size_t before = mesh->UploadedBytes();
    mesh->SetVertexTail(tail, From(changed.positions, tail), From(changed.normals, tail),
                        From(changed.uv, tail));
    EXPECT_EQ(Draw(mesh), secondSeen) << "tail upload";
    EXPECT_EQ(mesh->UploadedBytes() - before, (changed.positions.size() - tail) * VERTEX_BYTES);
}

TEST_F(MeshUploadTest, MovingVerticesDoesNotSendTheIndicesAgain) {
    AddOrthoCamera(1.0f);
    const Bars bars = MakeBars({0.1f, 0.2f, 0.3f});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(bars.positions);
    mesh->SetTriangles(bars.triangles);
    Draw(mesh);
    const std::size_t before = mesh->UploadedBytes();
    // Called without a range, EditVertices counts as touching the whole mesh: one moved corner is
    // expected to send 12 vertices, 576 bytes, and no indices.
    mesh->EditVertices()[1].y = 0.7f;
    Draw(mesh);
    EXPECT_EQ(mesh->UploadedBytes() - before, bars.positions.size() * VERTEX_BYTES);
}

TEST_F(MeshUploadTest, RangeEditsDrawWhatAWholeUploadDrawsAndSendTheirSpan) {
    AddOrthoCamera(1.0f);
    struct Range {
        std::size_t first;
        std::size_t end;
    };
    struct Case {
        const char* name;
        /// Each range's bars are raised to 0.7 after the last draw.
        std::vector<Range> edits;
        // The number of vertices from the lowest start to the highest end of the edits. Ranges 4
        // to 8 and 20 to 24 give 20, including the 12 untouched vertices between them.
        std::size_t verticesSent;
    };
    const Case cases[] = {
        {"one bar", {{8, 12}}, 4},
        {"two bars apart", {{4, 8}, {20, 24}}, 20},
        {"a range, then the whole mesh", {{4, 8}, {0, Mesh::kAll}}, 32},
        {"an empty range", {{12, 12}}, 0},
    };
    for (const Case& c : cases) {
        Bars bars = MakeBars({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
        auto partial = std::make_shared<Mesh>();
        partial->SetVertices(bars.positions);
        partial->SetNormals(bars.normals);
        partial->SetUv(bars.uv);
        partial->SetTriangles(bars.triangles);
        Draw(partial);
        const std::size_t before = partial->UploadedBytes();
        for (const Range& range : c.edits) {
            std::span<Vector3> positions = partial->EditVertices(range.first, range.end);
            // The returned span is indexed by the mesh's own vertex numbers, not relative to
            // range.first. The minimum turns kAll into the real vertex count, and an empty range
            // runs no iteration.
            for (std::size_t i = range.first; i < std::min(range.end, positions.size()); ++i) {
                // The bar's top corners.
                if (i % BAR_VERTICES == 1 || i % BAR_VERTICES == 2) {
                    positions[i].y = 0.7f;
                    // The same change is made to the source arrays, because the reference mesh is
                    // built from them afterwards.
                    bars.positions[i].y = 0.7f;
                }
            }
        }
        const std::vector<Color32> drawn = Draw(partial);
        EXPECT_EQ(partial->UploadedBytes() - before, c.verticesSent * VERTEX_BYTES) << c.name;

        auto whole = std::make_shared<Mesh>();
        whole->SetVertices(bars.positions);
        whole->SetNormals(bars.normals);
        whole->SetUv(bars.uv);
        whole->SetTriangles(bars.triangles);
        EXPECT_EQ(drawn, Draw(whole)) << c.name;
    }
}

}  // namespace
}  // namespace Engine::Testing
