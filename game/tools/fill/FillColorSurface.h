#pragma once
// The visible result of a fill step: a square grid of icing over the work area that rises
// where the player paints. Every vertex gets a target height from the step's shape texture
// (0 outside it, inside its grey level times the fill height); painting near a vertex
// activates it and it then rises to that height. The mesh shows the render camera's paint
// texture, so the relief takes the colours actually laid. The surface also tells the step
// whether a work-plane point lies inside the shape.
//
// Painting and settling touch only the vertices that can change: a brush stamp looks at the
// vertices of its bounding square, settling at the span of each vertex row that still holds
// moving vertices, four columns at a time. Heights, face normals and the grid's other
// coordinates are mirrored component by component so that those loops read whole lanes; face
// normals and vertex normals are refreshed only over the cells that moved, and only the span
// of vertices that moved is marked for upload: nothing when nothing moved. The plain forms
// that look at every vertex are kept beside them as the reference they must equal.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Mesh;
class MeshFilter;
class Texture2D;
}  // namespace Engine

namespace Tavi {

class RenderCamera;

class FillColorSurface : public Engine::Behaviour {
public:
    static constexpr int TEXTURE_SIZE = 1024;
    static constexpr float CAKE_SIZE = 3.735f;
    static constexpr float HALF_SIZE = 1.8675f;
    /// Units per second at which active vertices settle on their targets.
    static constexpr float SETTLE_SPEED = 0.27f;
    /// Shape parts below this share of the full height jump to their target when painted.
    static constexpr float JUMP_RATIO = 0.98f;
    /// Where vertices outside the shape are gathered, out of sight below the surface.
    static constexpr Engine::Vector3 HIDDEN_VERTEX{0, -1, 0};

    // Authored.
    Engine::Ref<Engine::MeshFilter> filter;
    /// Authored slot; nothing reads it.
    Engine::Color FillColor = Engine::Color::White();

    /// Builds the grid and its target heights from `shape`, all vertices inactive.
    void Init(Engine::Ref<RenderCamera> camera, std::shared_ptr<Engine::Texture2D> shape);
    std::vector<float> CalculateHeights() const;
    /// The shape texel at (x, y), transparent black outside the texture.
    Engine::Color GetTextureColor(int x, int y) const;
    /// Paints at a work-plane point in world units: moves the brush, raises vertices.
    void DrawPoint(const Engine::Vector2& worldHitPos);
    /// Shows the finished relief at once and paints the shape in the correct colour.
    void ShowPreview();
    /// The grid vertex of a work-plane point, or -1 outside the work area.
    int GetIndex(const Engine::Vector2& worldPosition) const;
    bool InSizeShape(const Engine::Vector2& worldPosition) const;
    /// One frame of settling.
    void AnimationMesh();

    /// The plain forms: every vertex tested, every normal recomputed, always written back.
    void DrawPoint_Literal(const Engine::Vector2& worldHitPos);
    void AnimationMesh_Literal();

    int VertexSize() const { return size; }
    const std::vector<float>& TargetHeights() const { return targetHeights; }
    const std::vector<bool>& FillActives() const { return fillActives; }
    /// Active vertices that have not reached their target yet.
    int MovingCount() const { return movingCount; }
    Engine::Mesh* Mesh() const;
    RenderCamera* Painter() const { return renderCamera.Get(); }
    const std::shared_ptr<Engine::Texture2D>& DrawTexture() const { return drawTexture; }

    void Reflect(Engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    /// The brush position relative to this object's parent.
    Engine::Vector2 LocalHit(const Engine::Vector2& worldHitPos) const;
    /// The paint-texture pixel under a grid point.
    static int PaintPixel(float coordinate);
    float Bulge(float squaredRatio) const;
    /// Applies one stamp to vertex i; true when it moved.
    bool Stamp(int i, const Engine::Vector2& hitPos, float r2);
    /// Keeps the count and the row spans of moving vertices true as vertex k starts or stops.
    void Track(std::size_t k, bool wasMoving, bool isMoving);
    /// Takes every height from the mesh, after a plain form or the preview set them all.
    void AdoptMeshHeights();
    void BuildIncidence();
    /// The kept normal of a triangle of the grid.
    Engine::Vector3 Face(std::size_t triangle) const;
    /// The sum of the kept faces around vertex i, in the order the mesh's own pass adds them.
    Engine::Vector3 VertexNormal(std::size_t i) const;
    void ClearDirty();
    /// Widens the rows of cells to refresh by the cells around moved vertex i.
    void MarkAround(int i);
    /// Marks cells fromColumn..toColumn in the cell rows that touch vertex row `vertexRow`.
    void MarkCells(int vertexRow, int fromColumn, int toColumn);
    /// The first and last vertex columns of row `q` that touch a dirty cell; last < first
    /// when none does.
    std::pair<int, int> DirtyColumnsOfVertexRow(int q) const;
    /// Settles the moving span of vertex row q, marks what moved and narrows the span; the
    /// number of its vertices still on their way.
    int SettleRow(int q, float step);
    /// Faces, then vertex normals, over the marked cells.
    void RefreshMarked();
    /// The faces' y components and their sums around each inner vertex: they depend only on
    /// the x and z coordinates, which never change after Init.
    void BuildUpwardParts();
    /// The x and z components of the face normals of cells from..to (exclusive) of `row`.
    void RefreshFaces(std::size_t row, std::size_t from, std::size_t to);
    /// Normals of vertex row q's columns from..to (exclusive), all away from the grid's edge.
    void RefreshInnerNormals(std::size_t q, std::size_t from, std::size_t to,
                             std::span<Engine::Vector3> out);
    void RecalculateAllNormals();
    Engine::Routine HidePreviewAtEndOfFrame();

    std::vector<float> targetHeights;
    std::shared_ptr<Engine::Texture2D> drawTexture;
    Engine::Ref<RenderCamera> renderCamera;
    std::vector<bool> fillActives;

    int size = 0;
    float cellSize = 0;
    std::shared_ptr<Engine::Mesh> grid;
    /// Triangles of each vertex in ascending order: incidentStart[i] .. incidentStart[i + 1].
    std::vector<int> incidentStart;
    std::vector<int> incident;
    /// The mesh's vertex positions by component. Only heights change after Init.
    std::vector<float> pointX;
    std::vector<float> pointY;
    std::vector<float> pointZ;
    /// fillActives as lane masks, 1 where painted.
    std::vector<std::int32_t> activeLanes;
    int movingCount = 0;
    /// Per vertex row, the columns that may hold moving vertices; to < from when none.
    std::vector<int> spanFrom;
    std::vector<int> spanTo;
    /// Face normals of grid cells by component, cell (row, column) at row * (size - 1) +
    /// column: `lower` is the cell's triangle (b, t, b + 1), `upper` (b + 1, t, t + 1).
    struct FaceComponents {
        std::vector<float> x;
        std::vector<float> y;
        std::vector<float> z;
    };
    FaceComponents lower;
    FaceComponents upper;
    /// Per vertex away from the grid's edge, the sum of its six faces' y components.
    std::vector<float> upwardSums;
    /// False after a plain form ran: the kept faces are then rebuilt before use.
    bool facesCurrent = false;
    /// Per row of grid cells, the first and last cell to refresh; rows dirtyFirst..dirtyLast.
    std::vector<int> dirtyFrom;
    std::vector<int> dirtyTo;
    int dirtyFirst = 0;
    int dirtyLast = -1;
};

}  // namespace Tavi
