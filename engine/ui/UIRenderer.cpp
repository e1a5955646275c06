/*
 * Draws a world's UI in batches, reusing last frame's geometry where nothing changed. Pass
 * prepares the root canvases, then walks them again, while Join, Flush and Submit turn runs of
 * like graphics into draws. The retained walk keeps transformed vertices on each graphic under a
 * serial, and Flush compares those serials with the ones its mesh was filled from. The literal
 * walk shares Pass, Join and Submit but fills fresh arrays and separate meshes. The batch, the
 * mesh counter and the drawer are shared state that Pass sets up and finishes.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>

#include "engine/core/FrameStats.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace Engine {

namespace {

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    // Both have a value or neither does by the time the rectangles are compared, so testing one is
    // enough.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs an extra upload
    // but never misses a change.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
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
            // Tested in each frame rather than once at installation, so the render system may be
            // installed after this hook.
            if (RenderScene::Of(world).renderHook != 0)
                renderer.DrawAll();
        },
        PHASE_ORDER);
}

void UIRenderer::DrawAll() {
    Pass(false, [this](const Canvas& canvas) {
        canvasScale_ = canvas.ScaleFactor();
        // Written as a negation so that a NaN scale falls back to 1 as well as zero and negative
        // ones.
        if (!(canvasScale_ > 0.0f))
            canvasScale_ = 1.0f;
        DrawTree(canvas.GetTransform(), 1.0f, std::nullopt);
    });
}

void UIRenderer::DrawAll_Literal() {
    Pass(true, [this](const Canvas& canvas) { DrawTree_Literal(canvas.GetTransform()); });
}

template <class DrawCanvas>
void UIRenderer::Pass(bool literal, DrawCanvas drawCanvas) {
    FrameStats& stats = FrameStats::Of(*world_);
    stats.Lap(FrameSection::Render);
    Canvas::ForceUpdateCanvases(*world_);
    // A label drawn early must not keep texture coordinates that a later label's new glyphs
    // move by growing the sheet they share.
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(*world_);
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor();
        // The same fallback as in DrawAll, so layout is prepared at the scale the meshes are later
        // asked for.
        PrepareTree(canvas->GetTransform(), scale > 0.0f ? scale : 1.0f);
    }
    const std::vector<Ref<Camera>> cameras = RenderSystem::CamerasWithCanvases(*world_);
    auto camera = cameras.begin();
    std::optional<OverlayDrawer> drawer(std::in_place);
    drawer_ = &*drawer;
    // Counting from zero in every pass gives the nth batch the mesh the nth batch had before,
    // which is what lets Flush find its geometry unchanged.
    meshesUsed_ = 0;
    drawCalls_ = 0;
    records_.clear();
    const auto flush = [&] { literal ? Flush_Literal() : Flush(); };
    // A camera draws with GL state of its own, so the overlay's state is set up again after it.
    const auto drawCamerasBelow = [&](int sortingOrder, bool all) {
        // The iterator only moves forward, so this relies on cameras and canvases both coming in
        // ascending order. With canvases at 0 and 10 and a camera at 5, the camera draws between
        // them; at equal orders the canvas comes first.
        for (; camera != cameras.end() && (all || (*camera)->CanvasSortingOrder() < sortingOrder);
             ++camera) {
            // The pending batch belongs below the camera and needs the present drawer, so it goes
            // out before that drawer is destroyed.
            flush();
            drawer.reset();
            if (*camera)
                RenderSystem::RenderCamera(**camera);
            drawer.emplace();
            drawer_ = &*drawer;
        }
    };
    for (const Canvas* canvas : canvases) {
        drawCamerasBelow(canvas->SortingOrder(), false);
        drawCanvas(*canvas);
    }
    // The cameras left over draw above all canvases; the 0 is ignored because the flag is set.
    drawCamerasBelow(0, true);
    flush();
    // It pointed into a local that ends with this function.
    drawer_ = nullptr;
    lastDrawCalls_ = drawCalls_;
    stats.Lap(FrameSection::Ui);
}

void UIRenderer::PrepareTree(const Transform& node, float canvasScale) {
    const SceneObject& object = node.GetSceneObject();
    if (!object.ActiveInHierarchy())
        return;
    for (const auto& component : object.Components()) {
        if (!(UIKinds::Of(*component) & UIKinds::Graphic))
            continue;
        const auto* graphic = static_cast<const Graphic*>(component.get());
        if (graphic->IsActiveAndEnabled())
            graphic->PrepareLayout(canvasScale);
    }
    for (const Transform* child : node.Children())
        PrepareTree(*child, canvasScale);
}

void UIRenderer::DrawTree(const Transform& node, float alpha, const std::optional<Rect>& clip) {
    const SceneObject& object = node.GetSceneObject();
    if (!object.ActiveInHierarchy())
        return;
    const std::size_t groupDepth = groups_.size();
    const std::size_t maskDepth = masks_.size();
    const RectMask* mask = nullptr;
    // Groups and masks are gathered before any graphic is added, since they also apply to graphics
    // on their own object, whatever the component order.
    for (const auto& component : object.Components()) {
        const std::uint8_t kinds = UIKinds::Of(*component);
        if (kinds & UIKinds::Group) {
            const auto* group = static_cast<const CanvasGroup*>(component.get());
            if (group->IsActiveAndEnabled())
                groups_.push_back({group->Alpha(), group->IgnoreParentGroups()});
        }
        // The object's first mask is the one that counts, as GetComponent finds it.
        if ((kinds & UIKinds::Mask) && !mask)
            mask = static_cast<const RectMask*>(component.get());
    }
    const float here = PushGroups(alpha, groupDepth);
    // Only the first mask is considered: when it is disabled, a second one on the object does not
    // take its place.
    const std::optional<Rect> clipped =
        mask && mask->IsActiveAndEnabled() ? PushMask(node, clip) : clip;
    for (const auto& component : object.Components()) {
        if (!(UIKinds::Of(*component) & UIKinds::Graphic))
            continue;
        const auto* graphic = static_cast<const Graphic*>(component.get());
        if (graphic->IsActiveAndEnabled())
            Add(*graphic, graphic->DrawColor(here), clipped);
    }
    for (const Transform* child : node.Children())
        DrawTree(*child, here, clipped);
    // Cuts the stacks back to where they stood on entry, so the next sibling does not inherit this
    // object's groups and masks.
    groups_.resize(groupDepth);
    masks_.resize(maskDepth);
}

// Gives the alpha for an object whose groups start at index `first`. With no group of its own the
// inherited value stands; otherwise the product is taken afresh from the whole stack, because a
// group may cut off its ancestors.
float UIRenderer::PushGroups(float alpha, std::size_t first) {
    if (groups_.size() == first)
        return alpha;
    // The nearest group first, in the order of its object's components, as a graphic that
    // looked upwards would multiply them.
    std::reverse(groups_.begin() + static_cast<std::ptrdiff_t>(first), groups_.end());
    float product = 1.0f;
    // With 0.5 on an ancestor and 0.8 here, the product goes 0.8, then 0.4. If the group here
    // ignores its parents, the walk stops at 0.8.
    for (auto level = groups_.rbegin(); level != groups_.rend(); ++level) {
        product *= level->alpha;
        if (level->ignoresParents)
            break;
    }
    return product;
}

std::optional<Rect> UIRenderer::PushMask(const Transform& node, const std::optional<Rect>& clip) {
    const auto* rect = UIKinds::As<RectTransform>(&node, UIKinds::Rect);
    if (!rect)
        return clip;
    // The stack holds whole mask rectangles, not narrowed ones; the narrowing is redone from them
    // for each new mask.
    masks_.push_back(rect->ScreenRect());
    // Nearest mask first, narrowed by each one further up, as RectMask::ClipRectAt does.
    Rect narrowed = masks_.back();
    for (auto outer = masks_.rbegin() + 1; outer != masks_.rend(); ++outer) {
        const Vector2 min = glm::max(narrowed.Min(), outer->Min());
        // Keeps masks that do not overlap from giving a negative size: spans 0 to 100 and 150 to
        // 200 give a minimum of 150 and a maximum raised from 100 to 150, so width 0, and Add
        // drops the graphic.
        const Vector2 max = glm::max(min, glm::min(narrowed.Max(), outer->Max()));
        narrowed = {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    return narrowed;
}

void UIRenderer::DrawTree_Literal(const Transform& node) {
    const SceneObject& object = node.GetSceneObject();
    if (!object.ActiveInHierarchy())
        return;
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled())
            continue;
        std::optional<Rect> clip;
        if (Rect masked; RectMask::ClipRectAt(graphic->GetTransform(), masked))
            clip = masked;
        Add_Literal(*graphic, graphic->DrawColor(), clip);
    }
    for (const Transform* child : node.Children())
        DrawTree_Literal(*child);
}

// Must run before the graphic's data is added, because the flush sends what the batch held until
// now. Only neighbours are merged, which keeps the drawing order: textures A, B, A make three
// batches.
void UIRenderer::Join(const Graphic& graphic, const std::optional<Rect>& clip, bool literal) {
    const std::string_view shader = graphic.ShaderName();
    std::shared_ptr<Texture> texture = graphic.MainTexture();
    if (batch_.shader != shader || batch_.texture != texture || !SameClip(batch_.clip, clip)) {
        literal ? Flush_Literal() : Flush();
        batch_.shader = shader;
        batch_.texture = std::move(texture);
        batch_.clip = clip;
    }
}

void UIRenderer::Add(const Graphic& graphic, const Color& color, const std::optional<Rect>& clip) {
    // This and the two tests below come before Join, so a graphic that shows nothing does not
    // split a batch.
    if (color.a <= 0.0f)
        return;
    const std::vector<UIVertex>& local = graphic.KeptMesh(canvasScale_);
    if (local.empty())
        return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f))
        return;
    Join(graphic, clip, false);
    // Serials count across all graphics, so a graphic never matches another's piece.
    static std::uint64_t nextSerial = 0;
    Graphic::Drawn& drawn = graphic.LastDrawn();
    const Matrix4x4& toScreen = graphic.GetTransform().LocalToWorldMatrix();
    // The kept vertices are reused only if mesh, matrix and colour are all as before. Serials
    // start at 1, so 0 marks a graphic with nothing kept yet.
    if (drawn.serial == 0 || drawn.meshSerial != graphic.KeptMeshSerial() ||
        std::memcmp(&drawn.toScreen, &toScreen, sizeof toScreen) != 0 ||
        std::memcmp(&drawn.color, &color, sizeof color) != 0) {
        drawn.vertices.resize(local.size());
        for (std::size_t i = 0; i < local.size(); ++i) {
            UIVertex vertex = local[i];
            const Vector4 p = toScreen * Vector4(vertex.position, 0.0f, 1.0f);
            vertex.position = Vector2(p);
            vertex.color = vertex.color * color;
            drawn.vertices[i] = vertex;
        }
        drawn.toScreen = toScreen;
        drawn.color = color;
        drawn.meshSerial = graphic.KeptMeshSerial();
        // A new serial makes this piece differ from the one its mesh was filled from, and so
        // forces Flush to refill that mesh.
        drawn.serial = ++nextSerial;
    }
    batch_.pieces.push_back({&graphic, drawn.serial});
}

void UIRenderer::Add_Literal(const Graphic& graphic, const Color& color,
                             const std::optional<Rect>& clip) {
    if (color.a <= 0.0f)
        return;
    scratch_.clear();
    graphic.PopulateMesh_Literal(scratch_);
    if (scratch_.empty())
        return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f))
        return;
    Join(graphic, clip, true);
    const Matrix4x4& toScreen = graphic.GetTransform().LocalToWorldMatrix();
    // Each vertex is taken by value, so scratch_ stays in local space while the batch gets screen
    // positions.
    for (UIVertex vertex : scratch_) {
        const Vector4 p = toScreen * Vector4(vertex.position, 0.0f, 1.0f);
        vertex.position = Vector2(p);
        vertex.color = vertex.color * color;
        batch_.vertices.push_back(vertex);
    }
}

void UIRenderer::Flush() {
    if (batch_.pieces.empty())
        return;
    if (meshesUsed_ == meshes_.size()) {
        meshes_.push_back(std::make_unique<Mesh>());
        meshes_.back()->MarkDynamic();
        // Grows together with meshes_: the same index in both names a mesh and the pieces in it.
        meshPieces_.emplace_back();
    }
    const std::size_t index = meshesUsed_++;
    Mesh& mesh = *meshes_[index];
    // A batch of the graphics it held last frame, each drawn as then, holds what it should.
    if (meshPieces_[index] == batch_.pieces) {
        // Shader, texture and clip are not part of the comparison, as the mesh holds geometry only
        // and Submit takes those three from the batch.
        Submit(mesh);
        return;
    }
    positions_.clear();
    uvs_.clear();
    colors_.clear();
    for (const Piece& piece : batch_.pieces) {
        // Add left the vertices on the graphic itself, so a graphic has to stay alive and
        // unchanged until its batch is flushed.
        for (const UIVertex& v : piece.graphic->LastDrawn().vertices) {
            positions_.emplace_back(v.position, 0.0f);
            uvs_.push_back(v.uv);
            colors_.push_back(v.color);
        }
    }
    // Of a batch that changed, only the arrays that changed are sent.
    if (!SameBits(mesh.Vertices(), positions_))
        mesh.SetVertices(positions_);
    if (!SameBits(mesh.Uv(), uvs_))
        mesh.SetUv(uvs_);
    if (!SameBits(mesh.Colors(), colors_))
        mesh.SetColors(colors_);
    // The indices only count up, so a batch of the same size keeps the ones it has.
    const std::size_t count = positions_.size();
    if (mesh.Triangles().size() != count) {
        // The shared index list only grows. If it holds 6 and 12 are needed, 6 to 11 are appended;
        // a later batch of 6 takes just the first 6.
        const std::size_t had = triangles_.size();
        if (had < count) {
            triangles_.resize(count);
            std::iota(triangles_.begin() + static_cast<std::ptrdiff_t>(had), triangles_.end(),
                      static_cast<int>(had));
        }
        mesh.SetTriangles(std::span(triangles_).first(count));
    } else if (mesh.UploadPending()) {
        // The index count stayed the same but vertices may have moved, so the bounds are worked
        // out again.
        mesh.RecalculateBounds();
    }
    meshPieces_[index] = batch_.pieces;
    Submit(mesh);
}

void UIRenderer::Flush_Literal() {
    if (batch_.vertices.empty())
        return;
    // Meshes of its own, so that the retained pass finds its own as it left them.
    if (meshesUsed_ == literalMeshes_.size()) {
        literalMeshes_.push_back(std::make_unique<Mesh>());
        literalMeshes_.back()->MarkDynamic();
    }
    // Both kinds of flush use this counter; they do not clash, because a pass is either literal or
    // retained throughout.
    Mesh& mesh = *literalMeshes_[meshesUsed_++];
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
    Submit(mesh);
}

// Draws the batch with the given mesh, records it and empties the batch for the next Join. Without
// a texture the overrides are cleared, or the previous batch's texture would still apply.
void UIRenderer::Submit(Mesh& mesh) {
    // The slot is kept from batch to batch rather than made again for each.
    if (batch_.texture)
        overrides_.SetTexture("_MainTex", batch_.texture);
    else
        overrides_.Clear();
    drawer_->SetClip(batch_.clip);
    drawer_->Draw(mesh, MaterialFor(batch_.shader), &overrides_);
    // The record shares ownership of the texture, which therefore lives at least until the next
    // pass clears the records.
    records_.push_back({batch_.shader, batch_.texture, batch_.clip, &mesh});
    ++drawCalls_;
    batch_.vertices.clear();
    batch_.pieces.clear();
    batch_.texture.reset();
    batch_.shader.clear();
    batch_.clip.reset();
}

// Finds the shader's material in a short list, making it on first use. The material lives behind a
// shared pointer, so the returned reference survives growth of the list.
Material& UIRenderer::MaterialFor(const std::string& shader) {
    for (auto& [name, material] : materials_) {
        if (name == shader)
            return *material;
    }
    materials_.emplace_back(shader, std::make_shared<Material>(Shader::Find(shader)));
    return *materials_.back().second;
}

}  // namespace Engine
