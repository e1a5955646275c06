#pragma once
// The UI pass of a world: after the cameras, every root canvas in sorting order, each tree
// in hierarchy order (parents under children, earlier siblings under later ones). Runs of
// graphics that share a texture, a shader and a clip are drawn as one mesh. Worlds that do
// not render (no render system installed) skip it.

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

    /// Draw calls of the last pass (batches), for tests and benchmarks.
    int LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Batch {
        std::string shader;
        std::shared_ptr<Texture> texture;
        std::optional<Rect> clip;
        std::vector<UIVertex> vertices;
    };

    void DrawTree(const Transform& node);
    void Add(const Graphic& graphic);
    void Flush();
    Material& MaterialFor(const std::string& shader);

    World* world_ = nullptr;
    Batch batch_;
    std::vector<UIVertex> scratch_;
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials_;
    ShaderProperties overrides_;
    OverlayDrawer* drawer_ = nullptr;
    std::size_t meshesUsed_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace Engine
