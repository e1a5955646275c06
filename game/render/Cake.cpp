/*
 * Dresses a cake's renderer and scores the finished cake. Awake leads to the UpdateColors without
 * parameters, which instantiates the renderer template below the cake and passes it on, with the
 * two shared materials, to the overload that does the dressing. That overload also stores the
 * renderer, which Disk reads later. CaclMath is independent of all this: it reads the step scores
 * through the surfaces and writes match.
 */
#include "game/render/Cake.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "game/decoration/DecorationStep.h"
#include "game/framework/AssetManager.h"
#include "game/render/CakeRenderer.h"
#include "game/render/CakeSurface.h"

namespace Tavi {

namespace {
// Vertices are taken as they are, while the indices are converted to the unsigned 32-bit form the
// collider gets. They must not be negative, since -1 would wrap to 4294967295.
std::shared_ptr<const Engine::ColliderMesh> ToColliderMesh(const Engine::Mesh& mesh) {
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.Triangles().size());
    for (int index : mesh.Triangles())
        indices.push_back(static_cast<std::uint32_t>(index));
    return std::make_shared<Engine::ColliderMesh>(mesh.Vertices(), std::move(indices));
}
}  // namespace

void Cake::Awake() {
    UpdateColors();
}

void Cake::UpdateColors() {
    AssetManager* assets = AssetManager::Instance();
    // Both materials are needed before anything is instantiated, so a failed call leaves
    // cakeRenderer as it was.
    if (!assets || !assets->CakeMaterial() || !assets->DiskMaterial()) {
        Engine::Log::Warning("Cake: no cake materials to draw '" + Name() + "' with");
        return;
    }
    auto* renderer = Engine::Instantiate<CakeRenderer>(assets->CakeRenderer(), &GetTransform());
    if (!renderer)
        return;
    UpdateColors(*renderer, *assets->CakeMaterial(), *assets->DiskMaterial());
}

void Cake::UpdateColors(CakeRenderer& renderer, const Engine::Material& cakeMaterial,
                        const Engine::Material& diskMaterial) {
    cakeRenderer = &renderer;
    if (renderer.MeshCollider() && colliderMesh)
        renderer.MeshCollider()->SetSharedMesh(ToColliderMesh(*colliderMesh));
    // Tint, textures and tiling are written into copies, because writing them into the shared
    // materials would change every cake that uses those. The copies are made even when a renderer
    // part is missing, so the setters below need no null checks.
    auto body = std::make_shared<Engine::Material>(cakeMaterial);
    auto board = std::make_shared<Engine::Material>(diskMaterial);
    if (renderer.Cake())
        renderer.Cake()->SetSharedMaterial(body);
    if (renderer.Disk())
        renderer.Disk()->SetSharedMaterial(board);
    if (renderer.CakeMesh())
        renderer.CakeMesh()->SetSharedMesh(cakeMesh);
    if (renderer.ShadowMesh())
        renderer.ShadowMesh()->SetSharedMesh(shadowMesh);

    body->SetTexture("_CakeTex", cakeTexture);
    body->SetColor("_CakeColor", cakeColor);
    body->SetTextureOffset("_CakeTex", cakeTextureOffset);
    body->SetTextureScale("_CakeTex", cakeTextureScale);
    body->SetTexture("_ToppingTex", toppingTexture);
    body->SetColor("_ToppingColor", toppingColor);
    // The shader multiplies the texture coordinates by the scale before adding the offset. With
    // the default topping scale of (6, 1), u running from 0 to 1 round a rim spans six widths of
    // the topping texture.
    body->SetTextureOffset("_ToppingTex", toppingTextureOffset);
    body->SetTextureScale("_ToppingTex", toppingTextureScale);
    board->SetColor(diskColor);
}

void Cake::CaclMath() {
    float sum = 0;
    int count = 0;
    for (const Engine::Ref<CakeSurface>& surface : surfaces) {
        if (!surface)
            continue;
        for (const Engine::Ref<DecorationStep>& step : surface->Steps()) {
            if (!step)
                continue;
            // Every step weighs the same, whichever surface it is on: scores 1, 1 and 0.5 on one
            // surface and 0 on another give 2.5 / 4 = 0.625. Missing surfaces and steps are left
            // out of both sum and count, so they do not pull the average down.
            sum += step->GetScore();
            ++count;
        }
    }
    // A cake without steps has nothing to compare; it would otherwise divide by zero.
    match = count > 0 ? sum / static_cast<float>(count) : 0;
}

Engine::MeshRenderer* Cake::Disk() const {
    return cakeRenderer ? cakeRenderer->Disk() : nullptr;
}

// Only authored values are listed; match and cakeRenderer are produced at run time.
void Cake::Reflect(Engine::Reflector& r) {
    r.Field("surfaces", surfaces);
    r.Field("cameraPosition", cameraPosition);
    r.Field("size", size);
    r.Field("cakeMesh", cakeMesh);
    r.Field("shadowMesh", shadowMesh);
    r.Field("colliderMesh", colliderMesh);
    r.Field("cakeTextureScale", cakeTextureScale);
    r.Field("cakeTextureOffset", cakeTextureOffset);
    r.Field("toppingTextureScale", toppingTextureScale);
    r.Field("toppingTextureOffset", toppingTextureOffset);
    r.Field("cakeTexture", cakeTexture);
    r.Field("cakeColor", cakeColor);
    r.Field("toppingTexture", toppingTexture);
    r.Field("toppingColor", toppingColor);
    r.Field("diskColor", diskColor);
    r.Field("previewCamSize", previewCamSize);
    r.Field("previewScale", previewScale);
}

}  // namespace Tavi
