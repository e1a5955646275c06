#include "engine/ui/UIRenderer.h"

#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {

namespace {

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

UIRenderer::UIRenderer() = default;
UIRenderer::~UIRenderer() = default;

void UIRenderer::Install(World& world) {
    UIRenderer& renderer = world.StateOf<UIRenderer>();
    if (renderer.world_)
        return;
    renderer.world_ = &world;
    world.AddPhaseHook(
        FramePhase::Render,
        [&renderer, &world] {
            if (RenderScene::Of(world).renderHook != 0)
                renderer.DrawAll();
        },
        PHASE_ORDER);
}

void UIRenderer::DrawAll() {
    Canvas::ForceUpdateCanvases(*world_);
    OverlayDrawer drawer;
    drawer_ = &drawer;
    meshesUsed_ = 0;
    drawCalls_ = 0;
    for (Canvas* canvas : Canvas::RootCanvases(*world_))
        DrawTree(canvas->GetTransform());
    Flush();
    drawer_ = nullptr;
    lastDrawCalls_ = drawCalls_;
}

void UIRenderer::DrawTree(const Transform& node) {
    const SceneObject& object = node.GetSceneObject();
    if (!object.ActiveInHierarchy())
        return;
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled())
            Add(*graphic);
    }
    for (const Transform* child : node.Children())
        DrawTree(*child);
}

void UIRenderer::Add(const Graphic& graphic) {
    const Color color = graphic.DrawColor();
    if (color.a <= 0.0f)
        return;
    scratch_.clear();
    graphic.PopulateMesh(scratch_);
    if (scratch_.empty())
        return;
    std::optional<Rect> clip;
    if (Rect masked; RectMask::ClipRectAt(graphic.GetTransform(), masked)) {
        if (masked.width <= 0.0f || masked.height <= 0.0f)
            return;
        clip = masked;
    }
    const std::string_view shader = graphic.ShaderName();
    std::shared_ptr<Texture> texture = graphic.MainTexture();
    if (batch_.shader != shader || batch_.texture != texture || !SameClip(batch_.clip, clip)) {
        Flush();
        batch_.shader = shader;
        batch_.texture = std::move(texture);
        batch_.clip = clip;
    }
    const Matrix4x4& toScreen = graphic.GetTransform().LocalToWorldMatrix();
    for (UIVertex vertex : scratch_) {
        const Vector4 p = toScreen * Vector4(vertex.position, 0.0f, 1.0f);
        vertex.position = Vector2(p);
        vertex.color = vertex.color * color;
        batch_.vertices.push_back(vertex);
    }
}

void UIRenderer::Flush() {
    if (batch_.vertices.empty())
        return;
    if (meshesUsed_ == meshes_.size()) {
        meshes_.push_back(std::make_unique<Mesh>());
        meshes_.back()->MarkDynamic();
    }
    Mesh& mesh = *meshes_[meshesUsed_++];
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    positions.reserve(batch_.vertices.size());
    for (const UIVertex& v : batch_.vertices) {
        positions.emplace_back(v.position, 0.0f);
        uvs.push_back(v.uv);
        colors.push_back(v.color);
    }
    std::vector<int> triangles(batch_.vertices.size());
    std::iota(triangles.begin(), triangles.end(), 0);
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetUv(uvs);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);

    overrides_.Clear();
    if (batch_.texture)
        overrides_.SetTexture("_MainTex", batch_.texture);
    drawer_->SetClip(batch_.clip);
    drawer_->Draw(mesh, MaterialFor(batch_.shader), &overrides_);
    ++drawCalls_;
    batch_.vertices.clear();
    batch_.texture.reset();
    batch_.shader.clear();
    batch_.clip.reset();
}

Material& UIRenderer::MaterialFor(const std::string& shader) {
    for (auto& [name, material] : materials_) {
        if (name == shader)
            return *material;
    }
    materials_.emplace_back(shader, std::make_shared<Material>(Shader::Find(shader)));
    return *materials_.back().second;
}

}  // namespace Engine
