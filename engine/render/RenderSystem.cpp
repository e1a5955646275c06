/*
 * Draws a world's cameras with OpenGL ES. Install hooks RenderFrame into the render phase;
 * RenderFrame orders the cameras and gives each a fresh CameraPass, while cameras drawn with
 * canvases are handed out by CamerasWithCanvases instead. A pass binds and clears its target,
 * collects and sorts draw items, then sends them one by one or gathered into instanced batches.
 * Items of a pass share one set of frame uniforms, and the masks last written to the stencil are
 * remembered so that they are rewritten only when they change.
 */
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/DriverTime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuState.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

struct Target {
    std::uint32_t framebuffer = 0;
    bool hasDepth = true;
};

Target BindTarget(Camera& camera) {
    Target target;
    if (const auto& texture = camera.TargetTexture()) {
        // Framebuffer() may create the texture's storage on this call, and creating it restores
        // the previous binding, so the id is fetched before the bind below.
        target.framebuffer = texture->Framebuffer();
        target.hasDepth = texture->HasDepth();
    } else {
        // The screen keeps the default hasDepth of true.
        target.framebuffer = Screen::Framebuffer();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return target;
}

// glClear ignores the viewport but obeys the scissor box and the write masks. The box keeps the
// clear inside this camera's rectangle, and the masks are opened first because an earlier draw
// with depth or colour writes off would otherwise leave old contents behind.
void Clear(const Camera& camera, const Rect& pixels) {
    glEnable(GL_SCISSOR_TEST);
    // Adding 0.5 before the cast rounds the size to the nearest pixel: 99.6 becomes 100, where the
    // cast alone gives 99.
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y),
              static_cast<GLsizei>(pixels.width + 0.5f),
              static_cast<GLsizei>(pixels.height + 0.5f));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = camera.BackgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
            break;
        }
        // Colour stays, so this camera draws over the picture already there, while fresh depth
        // keeps older geometry from hiding it.
        case CameraClearFlags::Depth:
            break;
        case CameraClearFlags::Nothing:
            // Colour and depth both stay, so new geometry is still depth tested against what was
            // drawn before; only the stencil is reset.
            bits = GL_STENCIL_BUFFER_BIT;
            break;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// Gathers the values shared by all draws of one pass. They are taken once, when the pass is built,
// so a camera moved afterwards does not affect it.
FrameUniforms MakeFrameUniforms(const Camera& camera, const RenderScene& scene, World& world) {
    FrameUniforms frame;
    frame.view = camera.WorldToCameraMatrix();
    frame.projection = camera.ProjectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = camera.GetTransform().Position();
    const float t = static_cast<float>(world.Clock().time);
    // At t = 10 seconds this gives 0.5, 10, 20 and 30.
    frame.time = {t / 20.0f, t, t * 2.0f, t * 3.0f};
    const Color ambient = scene.ambientLight;
    frame.ambientColor = ambient.ToVector4();
    // Only the first registered light is used, hence the break. With no light, the light fields
    // keep the defaults of FrameUniforms.
    for (const Light* light : scene.lights) {
        frame.lightDirection = light->DirectionToLight();
        frame.lightColor = (light->Color() * light->Intensity()).ToVector4();
        break;
    }
    const Rect pixels = camera.PixelRect();
    // At least one pixel each way, so that an empty rectangle does not divide by zero below.
    const float w = std::max(pixels.width, 1.0f), h = std::max(pixels.height, 1.0f);
    // A 200 by 100 view gives 200, 100, 1.005 and 1.01.
    frame.screenParams = {w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h};
    return frame;
}

/// The shader an item is drawn with under the camera's replacement rule; null skips it.
Shader* ShaderFor(const Camera& camera, const Material& material) {
    Shader* own = material.GetShader().get();
    const auto& replacement = camera.ReplacementShader();
    if (!replacement)
        return own;
    const std::string& tag = camera.ReplacementTag();
    // Without a tag the replacement is used for every item, even one whose material has no shader.
    if (tag.empty())
        return replacement.get();
    if (!own)
        return nullptr;
    // The own shader must have a non-empty value for the tag and the replacement the same one. If
    // both say "Opaque" the replacement draws the item; if the own shader says "Transparent" or
    // nothing, the item is skipped.
    const std::string_view value = own->Tag(tag);
    return !value.empty() && value == replacement->Tag(tag) ? replacement.get() : nullptr;
}

/// The value a draw's "_Color" uniform gets from its material, as the plain draw looks it up.
Vector4 MaterialColor(const Material& material, const Shader& shader) {
    static constexpr std::string_view COLOR = "_Color";
    // The first bag that has the colour wins: material, then shader defaults, then globals.
    // Per-item overrides are absent because BatchFor turns away items that have them.
    const ShaderProperties* bags[] = {&material.Properties(), &shader.Source().defaults,
                                      &Shader::Globals()};
    for (const ShaderProperties* bag : bags) {
        if (const Vector4* found = bag->FindVector(COLOR))
            return *found;
    }
    return Vector4(0);
}

/// How a pass sends its opaque copies of one mesh: one call each, or one call for all.
enum class Submission { EachItem, Instanced };

// One rendering of one camera. Collect appends to items_ and nothing empties it, so a pass is
// built, run once and dropped. The camera, scene and world are held or read by reference and must
// outlive it.
class CameraPass {
public:
    CameraPass(Camera& camera, RenderScene& scene, World& world)
        : camera_(camera), scene_(scene), frame_(MakeFrameUniforms(camera, scene, world)) {}

    void Run(Submission submission) {
        const Target target = BindTarget(camera_);
        // Set before any item is looked at, since OrderFree and the state calls depend on it.
        hasDepth_ = target.hasDepth;
        const Rect pixels = camera_.PixelRect();
        glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y),
                   static_cast<GLsizei>(pixels.width + 0.5f),
                   static_cast<GLsizei>(pixels.height + 0.5f));
        pixels_ = pixels;
        Clear(camera_, pixels);
        glFrontFace(GL_CW);
        // Clear has just changed the write masks directly through GL, so whatever state_ remembers
        // can no longer be relied on.
        state_.Invalidate();
        Collect();
        if (submission == Submission::Instanced)
            DrawItems();
        else
            DrawItems_Literal();
        // An element buffer binding belongs to the bound vertex array, so unbinding it keeps later
        // buffer calls from changing the last mesh drawn.
        glBindVertexArray(0);
        // Mask values are wiped so that they do not linger in the target after this pass.
        if (!activeMasks_.empty() || stencilDirty_)
            ClearStencil();
    }

private:
    // Fills items_ from the renderers on layers the camera shows, then puts them in drawing order.
    // Batches later keep pointers into items_, so the vector must not change once this returns.
    void Collect() {
        const std::uint32_t mask = camera_.CullingMask();
        const Vector3 eye = camera_.GetTransform().Position();
        const Vector3 forward = camera_.GetTransform().Forward();
        for (Renderer* renderer : scene_.renderers) {
            const int layer = renderer->GetSceneObject().Layer();
            // The range test comes first because shifting a 32-bit value by a negative amount or
            // by more than 31 is undefined. Layer 3 tests bit 8 of the mask.
            if (layer < 0 || layer > 31 || !(mask & (1u << layer)))
                continue;
            renderer->CollectDraws(camera_, items_);
        }
        std::uint32_t sequence = 0;
        for (DrawItem& item : items_) {
            item.queue = item.material ? item.material->RenderQueue() : RenderQueue::Geometry;
            const Vector3 position(item.model[3]);
            // Depth along the view direction rather than straight-line distance: an object 3 to
            // the side and 4 ahead counts as 4, not 5. Column 3 of the model matrix holds its
            // position.
            item.distance = glm::dot(position - eye, forward);
            item.sequence = sequence++;
        }
        std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
            const bool aClear = a.queue >= RenderQueue::FirstTransparent;
            const bool bClear = b.queue >= RenderQueue::FirstTransparent;
            // Everything below FirstTransparent goes before everything from it upwards, whatever
            // the sorting orders say.
            if (aClear != bClear)
                return !aClear;
            if (!aClear) {
                if (a.queue != b.queue)
                    return a.queue < b.queue;
                // Nearest first, so that depth testing can reject hidden pixels of the items
                // behind. Sorting order plays no part among opaque items.
                return a.distance < b.distance;
            }
            // For transparent items the sorting order outranks both queue and distance: an item of
            // order 1 is drawn after one of order 0 even when it is farther away.
            if (a.sortingOrder != b.sortingOrder)
                return a.sortingOrder < b.sortingOrder;
            if (a.queue != b.queue)
                return a.queue < b.queue;
            if (a.distance != b.distance)
                return a.distance > b.distance;
            // Equal items keep the order in which they were collected, so overlapping sprites do
            // not swap between frames as long as the renderers keep theirs.
            return a.sequence < b.sequence;
        });
    }

    void DrawItems_Literal() {
        for (const DrawItem& item : items_)
            Draw(item);
    }

    /// Copies of a mesh that may share a call gather in a batch, drawn when something whose
    /// pixels depend on what came before it is reached, or at the end. Everything drawn in the
    /// meantime is opaque and depth tested, so drawing the batch earlier than its later copies
    /// changes no pixel.
    void DrawItems() {
        for (const DrawItem& item : items_) {
            if (Batch* batch = BatchFor(item)) {
                batch->items.push_back(&item);
                continue;
            }
            // An opaque wall that cannot be batched is drawn at once and leaves the batches
            // waiting; a blended sprite flushes them first, so that it blends over them.
            if (!OrderFree(item))
                FlushBatches();
            Draw(item);
        }
        FlushBatches();
    }

    // The items point into items_, and the first one supplies the mesh and the shared material
    // values.
    struct Batch {
        Shader* shader = nullptr;
        std::vector<const DrawItem*> items;
    };

    /// Opaque, depth tested and written, no blending and no stencil: the nearest surface wins
    /// wherever it is drawn in the sequence.
    bool OrderFree(const DrawItem& item) const {
        // Draw skips such an item, so it changes no pixel and need not force a flush.
        if (!item.material || !item.mesh)
            return true;
        const Shader* shader = ShaderFor(camera_, *item.material);
        if (!shader)
            return true;
        const ShaderSource& source = shader->Source();
        // Without a depth buffer the last draw would win instead of the nearest, so nothing is
        // order free there.
        return hasDepth_ && item.queue < RenderQueue::FirstTransparent &&
               item.maskInteraction == SpriteMaskInteraction::None &&
               source.blend == BlendMode::Opaque && source.zWrite && source.colorWrite &&
               (source.zTest == CompareFunction::Less ||
                source.zTest == CompareFunction::LessEqual);
    }

    Batch* BatchFor(const DrawItem& item) {
        if (!item.material || !item.mesh || !item.material->EnableInstancing() || item.overrides ||
            !OrderFree(item))
            return nullptr;
        Shader* shader = item.material->GetShader().get();
        // Items drawn with a replacement shader go out singly, as do those whose shader has no
        // instanced program.
        if (ShaderFor(camera_, *item.material) != shader || !shader->InstancedProgram())
            return nullptr;
        for (Batch& batch : batches_) {
            const DrawItem& first = *batch.items.front();
            // Only "_Color" may differ, because each copy carries its own. Red and blue copies
            // with the same textures and floats share a batch; a copy with another float value
            // starts a new one.
            if (first.mesh == item.mesh && batch.shader == shader &&
                first.material->Properties().SameApartFrom(item.material->Properties(), "_Color"))
                return &batch;
        }
        batches_.push_back({shader, {&item}});
        return &batches_.back();
    }

    void FlushBatches() {
        for (const Batch& batch : batches_) {
            if (batch.items.size() == 1)
                Draw(*batch.items.front());
            else
                DrawInstanced(batch);
        }
        batches_.clear();
    }

    // Draws all copies of a batch with one call. Uniforms come from the first item, which
    // BatchFor's matching allows; matrices and colour, which differ by copy, travel in the
    // instance buffer.
    void DrawInstanced(const Batch& batch) {
        const DrawItem& first = *batch.items.front();
        Shader& shader = *batch.shader;
        state_.Apply(shader.Source(), hasDepth_, StencilUse::Off);
        ShaderProgram& program = *shader.InstancedProgram();
        program.Use();
        program.Apply(frame_, first.model,
                      {nullptr, &first.material->Properties(), &shader.Source().defaults,
                       &Shader::Globals()});
        if (!first.mesh->BindForDraw())
            return;
        // The same products the plain draw hands its uniforms, so the pixels match.
        instanceValues_.resize(batch.items.size() * Mesh::FLOATS_PER_INSTANCE);
        // Each copy writes 16 + 16 + 4 = 36 floats, the room FLOATS_PER_INSTANCE has to provide,
        // in the order mvp, inverse model, colour. Three copies take 108.
        float* out = instanceValues_.data();
        for (const DrawItem* item : batch.items) {
            const Matrix4x4 mvp = frame_.viewProjection * item->model;
            const Matrix4x4 inverse = glm::inverse(item->model);
            const Vector4 color = MaterialColor(*item->material, shader);
            out = std::copy_n(glm::value_ptr(mvp), 16, out);
            out = std::copy_n(glm::value_ptr(inverse), 16, out);
            out = std::copy_n(glm::value_ptr(color), 4, out);
        }
        first.mesh->BindInstances(instanceValues_.data(), batch.items.size());
        const DriverTime::Scope driver;
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.items.size()));
    }

    void Draw(const DrawItem& item) {
        if (!item.material || !item.mesh)
            return;
        Shader* shader = ShaderFor(camera_, *item.material);
        if (!shader)
            return;
        // Items that ignore masks leave the stencil test off, so mask values already written do
        // not affect them.
        StencilUse stencil = StencilUse::Off;
        if (item.maskInteraction != SpriteMaskInteraction::None) {
            PrepareMasks(item.sortingOrder);
            stencil = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask
                          ? StencilUse::InsideOne
                          : StencilUse::OutsideOne;
        }
        // Must follow PrepareMasks, which sets state and a program of its own to write the masks.
        state_.Apply(shader->Source(), hasDepth_, stencil);
        ShaderProgram& program = shader->Program();
        program.Use();
        program.Apply(frame_, item.model,
                      {item.overrides, &item.material->Properties(), &shader->Source().defaults,
                       &Shader::Globals()});
        if (item.mesh->BindForDraw()) {
            // The scope object lives to the end of this block, so it spans just the draw call.
            const DriverTime::Scope driver;
            glDrawElements(GL_TRIANGLES, item.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        }
    }

    /// Writes the masks that cover this sorting order into the stencil, when they differ
    /// from the ones written last.
    void PrepareMasks(int sortingOrder) {
        std::vector<SpriteMask*> masks;
        const std::uint32_t cull = camera_.CullingMask();
        // Masks are gathered in scene order, so the same set gives an equal vector and the
        // comparison below can be a plain one.
        for (SpriteMask* mask : scene_.masks) {
            const int layer = mask->GetSceneObject().Layer();
            if (layer >= 0 && layer <= 31 && (cull & (1u << layer)) && mask->Sprite() &&
                mask->Affects(sortingOrder))
                masks.push_back(mask);
        }
        // The dirty flag tells "no masks apply, already prepared" from "nothing prepared yet", as
        // activeMasks_ is empty in both cases.
        if (stencilDirty_ && masks == activeMasks_)
            return;
        // Has to come before the two assignments below, as it resets both members.
        ClearStencil();
        activeMasks_ = masks;
        stencilDirty_ = true;
        static const std::shared_ptr<Shader> maskShader = Shader::Find("SpriteMask");
        ShaderSource maskState = maskShader->Source();
        // A mask marks its whole shape even where scene geometry lies in front of it.
        maskState.zTest = CompareFunction::Always;
        for (SpriteMask* mask : masks) {
            Mesh* mesh = mask->MaskMesh();
            state_.Apply(maskState, false, StencilUse::WriteOne);
            ShaderProgram& program = maskShader->Program();
            program.Use();
            program.Apply(
                frame_, mask->GetTransform().LocalToWorldMatrix(),
                {&mask->MaskProperties(), nullptr, &maskShader->Source().defaults, nullptr});
            if (mesh && mesh->BindForDraw()) {
                const DriverTime::Scope driver;
                glDrawElements(GL_TRIANGLES, mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
            }
        }
    }

    // Zeroes the stencil inside the camera's rectangle only, leaving other cameras' parts of the
    // target alone, and forgets the active masks to match.
    void ClearStencil() {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(pixels_.x), static_cast<GLint>(pixels_.y),
                  static_cast<GLsizei>(pixels_.width + 0.5f),
                  static_cast<GLsizei>(pixels_.height + 0.5f));
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        activeMasks_.clear();
        stencilDirty_ = false;
    }

    Camera& camera_;
    RenderScene& scene_;
    FrameUniforms frame_;
    Rect pixels_;
    bool hasDepth_ = true;
    GpuState state_;
    std::vector<DrawItem> items_;
    std::vector<SpriteMask*> activeMasks_;
    bool stencilDirty_ = false;
    std::vector<Batch> batches_;
    std::vector<float> instanceValues_;
};

}  // namespace

// A nonzero renderHook marks the world as hooked; a second hook would draw each frame twice.
void RenderSystem::Install(World& world) {
    RenderScene& scene = RenderScene::Of(world);
    if (scene.renderHook != 0)
        return;
    World* target = &world;
    scene.renderHook = world.AddPhaseHook(FramePhase::Render, [target] { RenderFrame(*target); });
}

void RenderSystem::RenderFrame(World& world) {
    RenderScene& scene = RenderScene::Of(world);
    // Works on a copy, so cameras added to or removed from the scene during a render do not
    // disturb the loop.
    std::vector<Ref<Camera>> cameras(scene.cameras.begin(), scene.cameras.end());
    // Equal depths keep scene order: depths 0, -1, 0 draw as second, first, third.
    std::stable_sort(
        cameras.begin(), cameras.end(),
        [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->Depth() < b->Depth(); });
    for (const Ref<Camera>& camera : cameras) {
        // Checked right before each draw, so a camera switched off while an earlier one rendered
        // is left out.
        if (camera && camera->IsActiveAndEnabled() && !camera->DrawnWithCanvases())
            RenderCamera(*camera);
    }
}

std::vector<Ref<Camera>> RenderSystem::CamerasWithCanvases(World& world) {
    std::vector<Ref<Camera>> cameras;
    for (Camera* camera : RenderScene::Of(world).cameras) {
        if (camera->DrawnWithCanvases() && camera->IsActiveAndEnabled())
            cameras.emplace_back(camera);
    }
    // Depth only breaks ties: order 2 with depth 9 comes before order 5 with depth 0.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) {
                         if (a->CanvasSortingOrder() != b->CanvasSortingOrder())
                             return a->CanvasSortingOrder() < b->CanvasSortingOrder();
                         return a->Depth() < b->Depth();
                     });
    return cameras;
}

// Does not check whether the camera is enabled; callers choose. The notification follows the whole
// pass, so the target is finished by then.
void RenderSystem::RenderCamera(Camera& camera) {
    World& world = camera.GetSceneObject().GetWorld();
    CameraPass(camera, RenderScene::Of(world), world).Run(Submission::Instanced);
    camera.NotifyPostRender();
}

// Collecting and sorting are the same as in RenderCamera; only the submission differs.
void RenderSystem::RenderCamera_Literal(Camera& camera) {
    World& world = camera.GetSceneObject().GetWorld();
    CameraPass(camera, RenderScene::Of(world), world).Run(Submission::EachItem);
    camera.NotifyPostRender();
}

// Texture and rectangle both take the full screen size, so the read fills the texture exactly.
std::shared_ptr<Texture2D> RenderSystem::CaptureScreen() {
    auto texture = std::make_shared<Texture2D>(Screen::Width(), Screen::Height());
    texture->ReadScreenPixels(
        Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    return texture;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    return CaptureScreen()->SavePng(path);
}

}  // namespace Engine
