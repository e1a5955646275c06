#pragma once
// The UI pass of a world: after the cameras, every root canvas in sorting order, each tree
// in hierarchy order (parents under children, earlier siblings under later ones). Runs of
// graphics that share a texture, a shader and a clip are drawn as one mesh. Cameras drawn with
// the canvases render between them by their canvas sorting order. Worlds that do not render
// (no render system installed) skip it.
//
// The pass walks each tree once from the top, carrying the groups' alpha and the masks' clip
// down to the graphics, so no graphic looks up its ancestors.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShaderProperties.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Graphic;
class Material;
class SceneObject;
class Mesh;
class OverlayDrawer;
class Texture;
class Transform;
class World;

class UIRenderer {
public:
    /// Frame-phase order of the pass: after the cameras (order 0).
    static constexpr int PHASE_ORDER = 100;

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Hooks the pass into the world's frame; calling it again does nothing.
    static void Install(World& world);
    /// Lays out and draws every canvas of the world now.
    void DrawAll();
    /// The same pass with each graphic finding its groups and masks among its ancestors and
    /// every batch rebuilt in new arrays: the measure for DrawAll.
    void DrawAll_Literal();

    /// Draw calls of the last pass (batches), for tests and benchmarks.
    int LastDrawCalls() const { return lastDrawCalls_; }
    /// What batch `index` of the last pass drew with, and its mesh; for tests.
    struct BatchRecord {
        std::string shader;
        std::shared_ptr<Texture> texture;
        std::optional<Rect> clip;
        const Mesh* mesh = nullptr;
    };
    const std::vector<BatchRecord>& LastBatches() const { return records_; }

private:
    /// A graphic in a batch, as its vertices were when drawn.
    struct Piece {
        const Graphic* graphic;
        std::uint64_t serial;
        bool operator==(const Piece&) const = default;
    };
    struct Batch {
        std::string shader;
        std::shared_ptr<Texture> texture;
        std::optional<Rect> clip;
        /// The plain pass's vertices.
        std::vector<UIVertex> vertices;
        /// The retained pass's graphics, their vertices kept on each.
        std::vector<Piece> pieces;
        bool Empty() const { return vertices.empty() && pieces.empty(); }
    };
    /// A live group on the way down; the nearest is last.
    struct GroupLevel {
        float alpha;
        bool ignoresParents;
    };

    template <class DrawCanvas>
    void Pass(bool literal, DrawCanvas drawCanvas);
    /// PrepareLayout of every live graphic under `node`, drawn at `canvasScale`.
    static void PrepareTree(const Transform& node, float canvasScale);
    void DrawTree(const Transform& node, float alpha, const std::optional<Rect>& clip);
    float PushGroups(float alpha, std::size_t first);
    std::optional<Rect> PushMask(const Transform& node, const std::optional<Rect>& clip);
    void DrawTree_Literal(const Transform& node);
    void Add(const Graphic& graphic, const Color& color, const std::optional<Rect>& clip);
    void Add_Literal(const Graphic& graphic, const Color& color, const std::optional<Rect>& clip);
    /// Starts a new batch when the graphic draws with another shader, texture or clip.
    void Join(const Graphic& graphic, const std::optional<Rect>& clip, bool literal);
    void Flush();
    void Flush_Literal();
    void Submit(Mesh& mesh);
    Material& MaterialFor(const std::string& shader);

    World* world_ = nullptr;
    /// Screen pixels per unit of the canvas being drawn.
    float canvasScale_ = 1.0f;
    /// The pieces each mesh holds, as the retained pass last filled it.
    std::vector<std::vector<Piece>> meshPieces_;
    Batch batch_;
    std::vector<UIVertex> scratch_;
    std::vector<GroupLevel> groups_;
    std::vector<Rect> masks_;
    std::vector<Vector3> positions_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<BatchRecord> records_;

    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<std::unique_ptr<Mesh>> literalMeshes_;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials_;
    ShaderProperties overrides_;
    OverlayDrawer* drawer_ = nullptr;
    std::size_t meshesUsed_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace Engine
