/*
 * Dresses a cake box in materials and runs the scene that packs a cake into it. Animate moves the
 * cake below the level object, creates the pencil and chains the moves: cake up, box in, cake
 * down, cap on. When the chain ends, StartLid hides the cake and hands the pencil to the lid's
 * surface. The camera and the level object are reached through the current GameplayPort.
 */
#include "game/screens/CakeBox.h"

#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/tween/Tweens.h"
#include "game/framework/AssetManager.h"
#include "game/framework/Layers.h"
#include "game/framework/TaviUtils.h"
#include "game/render/Cake.h"
#include "game/render/CakeSurface.h"
#include "game/screens/GameplayPort.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

using namespace Engine;

namespace {
const Vector3 CAP_LIFTED(0, 7, 0);
const Vector3 CAKE_ABOVE_BOX(0, 10, 0);
const Vector3 CAKE_IN_BOX(0, 0.5f, 0);
const Vector3 CAMERA_OVER_BOX(0, 9.5f, -7.5f);
const Vector3 CAMERA_AT_LID(0, 4.7f, -10.5f);
}  // namespace

// The upgraded look needs only the box's own material. The plain one takes its base from the asset
// manager; without that manager Downgrade gets null and leaves the renderers as they are.
void CakeBox::Init(bool upgraded) {
    if (upgraded) {
        Upgrade();
        return;
    }
    AssetManager* assets = AssetManager::Instance();
    Downgrade(assets ? assets->BoxMaterial() : nullptr);
}

MeshRenderer* CakeBox::RendererAt(int index) const {
    // Gathered anew on every call and indexed by position, so reordering the meshes below the box
    // changes which part gets which colour.
    const std::vector<MeshRenderer*> renderers =
        GetSceneObject().GetComponentsInChildren<MeshRenderer>(true);
    return index < static_cast<int>(renderers.size()) ? renderers[static_cast<std::size_t>(index)]
                                                      : nullptr;
}

void CakeBox::Upgrade() {
    if (!upgrade)
        return;
    // A copy, so that later changes to this box's material do not reach the authored one.
    auto shared = std::make_shared<Material>(*upgrade);
    for (int index : {CAP, STRAP, BODY}) {
        if (MeshRenderer* renderer = RendererAt(index))
            renderer->SetSharedMaterial(shared);
    }
}

void CakeBox::Downgrade(const std::shared_ptr<Material>& material) {
    if (!material)
        return;
    const std::pair<int, Color> dress[] = {{STRAP, strapColor}, {CAP, capColor}, {BODY, color}};
    for (const auto& [index, tint] : dress) {
        MeshRenderer* renderer = RendererAt(index);
        if (!renderer)
            continue;
        // Each part needs its own copy, since a tint set on a shared material would colour all
        // three alike.
        auto copy = std::make_shared<Material>(*material);
        copy->SetColor(tint);
        renderer->SetSharedMaterial(std::move(copy));
    }
}

void CakeBox::CreatePencil() {
    const auto source = Resources::Load<Engine::Template>(PASTRY_BAG);
    if (!source)
        return;
    if (PastryBag* bag = Instantiate<PastryBag>(source, &GetTransform())) {
        bag->Init(PENCIL_SKIN);
        pencil = bag;
    }
}

void CakeBox::Animate(Cake& cake) {
    GameplayPort& gameplay = GameplayPort::Current();
    Transform& cakeTransform = cake.GetTransform();
    // The local position, scale and rotation are reset right after, so the cake starts at the
    // level object's origin whatever pose it had before.
    cakeTransform.SetParent(gameplay.LevelObject(), false);
    cakeTransform.SetLocalPosition(Vector3(0));
    cakeTransform.SetLocalScale(Vector3(1));
    cakeTransform.SetLocalRotation(Quaternions::Identity());
    TaviUtils::SetLayerRecursively(cake.GetSceneObject(), Layers::Gameplay);
    if (cap)
        cap->SetLocalPosition(CAP_LIFTED);
    gameplay.MoveCamera(CAMERA_OVER_BOX, Vectors::Up, STEP_SECONDS);
    // Made before the sequence starts, because StartLid passes the pencil on to the lid.
    CreatePencil();

    // The callbacks outlive this call, so they hold Refs and can tell when the cake or the box has
    // gone.
    const Ref<Cake> boxed(&cake);
    animation = Tweens::Sequence();
    animation.Append(
        Tweens::LocalMove(cakeTransform, CAKE_ABOVE_BOX, STEP_SECONDS).OnComplete([boxed] {
            if (!boxed)
                return;
            if (MeshRenderer* board = boxed->Disk())
                board->GetSceneObject().SetActive(false);
            // Any turn of the parent is taken out once the cake is up, just before the box moves
            // in.
            if (Transform* parent = boxed->GetTransform().Parent())
                parent->SetLocalRotation(Quaternions::Identity());
        }));
    animation.Append(Tweens::LocalMove(GetTransform(), Vector3(0), STEP_SECONDS));
    animation.Append(Tweens::LocalMove(cakeTransform, CAKE_IN_BOX, STEP_SECONDS));
    // With a cap the sequence has four steps of 0.5 s, 2 s in all; without one it ends after 1.5 s
    // and the camera stays over the box.
    if (cap) {
        animation.Append(Tweens::LocalMove(*cap, Vector3(0), STEP_SECONDS).OnComplete([] {
            GameplayPort::Current().MoveCamera(CAMERA_AT_LID, Vectors::Up, STEP_SECONDS);
        }));
    }
    const Ref<CakeBox> self(this);
    animation.SetTarget(this).OnComplete([self, boxed] {
        if (self && boxed)
            self->StartLid(*boxed);
    });
}

void CakeBox::StartLid(Cake& cake) {
    // Dropping the sequence makes Animating false before the decoration begins.
    animation = {};
    cake.GetSceneObject().SetActive(false);
    GameplayPort::Current().DecorateBox();
    if (CakeSurface* lid = surface.Get()) {
        lid->Init(false, false);
        lid->Begin(pencil.Get());
    }
}

void CakeBox::Reflect(Reflector& r) {
    r.Field("strapColor", strapColor);
    r.Field("capColor", capColor);
    r.Field("color", color);
    r.Field("upgrade", upgrade);
    r.Field("cap", cap);
    r.Field("surface", surface);
}

}  // namespace Tavi
