/*
 * Moves, tilts, tints and animates the piping bag. A skin is loaded or attached first; Begin then
 * places the bag under a parent, Press lowers it, Move follows the stroke, Release lifts it and
 * Finish sends it away. The tip object and the flow sound come on when the lowering ends and go
 * off in Release. The spin, the vertical motion and the glide each have their own tween handle,
 * killed before a new tween replaces it, so two tweens of one kind never pull on the same
 * transform.
 */
#include "game/tools/piping/PastryBag.h"
#include "game/audio/SoundManager.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/PastrySkin.h"

namespace Tavi {

using Engine::Tweens::LocalMove;

namespace {
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr Engine::Vector3 TOP_LEAN{32, 0, 0};
constexpr Engine::Vector3 SIDE_LEAN{10, -52, 0};
constexpr float PRESS_TIME = 0.05f;
constexpr float LIFT_TIME = 0.1f;
constexpr float SPIN_TIME = 0.3f;
constexpr float GLIDE_TIME = 0.5f;
constexpr float TINT_TIME = 0.25f;
constexpr float FLASH_TIME = 0.1f;
constexpr float FLASH_FADE_TIME = 0.2f;
constexpr Engine::Vector3 FLY_AWAY{0, 8, 0};

/// The skin's tint for cream of colour `c`: brighter, half transparent.
Engine::Color Tint(const Engine::Color& c, float brightness) {
    // Channels are not clamped: 0.8 at brightness 1.5 gives 1.2. The colour's own alpha is
    // ignored.
    return {c.r * brightness, c.g * brightness, c.b * brightness, 0.5f};
}

Engine::Tween TintTween(Engine::Renderer& renderer, const Engine::Color& target, float duration) {
    // Both lambdas share ownership of the material, so it stays alive for as long as the tween
    // holds them.
    std::shared_ptr<Engine::Material> material = renderer.Material();
    return Engine::Tweens::To([material] { return material->Color(); },
                              [material](const Engine::Color& c) { material->SetColor(c); }, target,
                              duration)
        .SetTarget(&renderer);
}
}  // namespace

void PastryBag::Init(const std::string& name) {
    auto source = Engine::Resources::Load<Engine::Template>(SKIN_FOLDER + name);
    // A missing skin has been reported by the load; the bag works on without a look.
    if (!source)
        return;
    if (auto* loaded = Engine::Instantiate<PastrySkin>(source, rotateTransform.Get()))
        AttachSkin(*loaded);
}

void PastryBag::LoadSkin(const std::string& name) {
    if (PastrySkin* current = skin.Get())
        Engine::Destroy(&current->GetSceneObject());
    // Cleared before loading, so that a failed load leaves the bag without a skin instead of with
    // a reference to the destroyed one.
    skin.Reset();
    Init(name);
}

void PastryBag::AttachSkin(PastrySkin& newSkin) {
    if (rotateTransform)
        newSkin.GetTransform().SetParent(rotateTransform.Get(), false);
    skin = &newSkin;
    // Puts the bag in its resting state with the new skin idling: lifted, tip off, no flash.
    Release(false);
}

void PastryBag::Begin(Engine::Transform& parent, Engine::Vector2 position,
                      const Engine::Color& newColor, float radius, bool effect) {
    if (PastrySkin* s = skin.Get())
        s->Begin();
    finished = false;
    // No spin is requested here because Rotate runs below even when the colour is unchanged.
    SetColor(newColor, false);
    SetEmissionRate(0);
    GetTransform().SetParent(&parent, false);
    Rotate();
    // A fly-away started by Finish may still be running and would drag the bag off its new place.
    StopMoveAnimation();
    Lean(radius);
    // Move calls the placement once, before it returns. It is used here to choose between gliding
    // to the start point and jumping there.
    Move(position, radius,
         [this, newColor, effect](const Engine::Vector3& at, const Engine::Quaternion& turn) {
             if (Engine::ParticleSystem* particles = fx.Get()) {
                 particles->startColor = newColor;
                 particles->Material()->SetColor(newColor);
             }
             if (effect) {
                 StopMoveAnimation();
                 moveAnim = LocalMove(GetTransform(), at, GLIDE_TIME).OnComplete([this] {
                     moveAnim = {};
                 });
             } else {
                 GetTransform().SetLocalPosition(at);
             }
             // The turn is applied at once even when the position glides.
             GetTransform().SetLocalRotation(turn);
         });
}

void PastryBag::Lean(float surfaceRadius) {
    // Held straight out, the bag is seen end-on from the camera and hides its own nozzle:
    // on the top it leans back, away from the camera, on the side it trails along the cake,
    // so the nozzle and the fresh cream stay in sight. The bag turns about its nozzle.
    if (bagTransform)
        bagTransform->SetLocalRotation(
            Engine::Quaternions::Euler(surfaceRadius > 0 ? SIDE_LEAN : TOP_LEAN));
}

void PastryBag::Press() {
    rotateAnim.Kill();
    rotateAnim = {};
    if (rotateTransform) {
        // Turns back to zero, since a spin from Rotate may have been cut off part way.
        rotateAnim = Engine::Tweens::LocalRotate(*rotateTransform, Engine::Vector3{0}, SPIN_TIME)
                         .OnComplete([this] { rotateAnim = {}; });
    }
    if (PastrySkin* s = skin.Get())
        s->StopIdle();
    StopVerticalAnimation();
    if (bagTransform) {
        verticalAnim =
            Engine::Tweens::LocalMoveZ(*bagTransform, PRESSED_Z, PRESS_TIME).OnComplete([this] {
                // Tip and sound wait for the nozzle to land. Without bagTransform there is no
                // lowering, and neither of them starts.
                verticalAnim = {};
                if (tip)
                    tip->SetActive(true);
                SetFlowSound(true);
            });
    }
}

void PastryBag::SetFlowSound(bool flowing) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound)
        return;
    if (flowing) {
        sound->PlayLoop(std::string(FLOW_SOUND));
        // Remembers that this bag started the loop, so that a Release without a Press, as in
        // AttachSkin, does not stop a loop begun elsewhere.
        flowSound = true;
    } else if (flowSound) {
        sound->StopLoop();
        flowSound = false;
    }
}

void PastryBag::OnDestroy() {
    // Only a bag that started the loop ends it; SoundManager may already be gone at the end.
    if (flowSound)
        if (SoundManager* sound = SoundManager::Existing())
            sound->StopLoop();
}

void PastryBag::Release(bool effect) {
    if (tip)
        tip->SetActive(false);
    SetFlowSound(false);
    // The press tween turns on the tip and the sound when it completes, so it must be stopped
    // here, or a quick tap would leave both on after the release.
    StopVerticalAnimation();
    if (PastrySkin* s = skin.Get())
        s->StartIdle();
    if (bagTransform) {
        verticalAnim =
            Engine::Tweens::LocalMoveZ(*bagTransform, LIFTED_Z, LIFT_TIME).OnComplete([this] {
                verticalAnim = {};
            });
    }
    SetEmissionRate(0);
    if (!effect || !skin)
        return;
    // All renderers brighten together, then settle: a channel of 0.6 flashes to 0.9 and comes to
    // rest at 0.66.
    Engine::Sequence flash = Engine::Tweens::Sequence();
    for (const Engine::Ref<Engine::Renderer>& renderer : skin->Renderers()) {
        if (renderer)
            flash.Join(TintTween(*renderer, Tint(color, 1.5f), FLASH_TIME));
    }
    flash.SetTarget(&GetTransform()).OnComplete([this] {
        TintSkin(Tint(color, 1.1f), FLASH_FADE_TIME);
    });
}

void PastryBag::Move(Engine::Vector2 position, float surfaceRadius) {
    Move(position, surfaceRadius,
         [this](const Engine::Vector3& at, const Engine::Quaternion& turn) {
             GetTransform().SetLocalPosition(at);
             GetTransform().SetLocalRotation(turn);
         });
}

void PastryBag::Move(Engine::Vector2 position, float surfaceRadius, const Placement& placement) {
    // A radius of zero or less means the flat top: the position is used as it stands, with no
    // turn.
    if (surfaceRadius <= 0) {
        placement({position.x, position.y, 0}, Engine::Quaternions::Identity());
        return;
    }
    // On the side, x is a length along the curve, and half its angle is the slope of the chord
    // from x = 0. With radius 2 and x = 1, a is 0.25, which gives a turn of about 14.3 degrees, x
    // = 0.97 and z = 0.25. Using x as the chord length is close for small angles and drifts as
    // they grow.
    const float a = position.x / surfaceRadius * 0.5f;
    const Engine::Quaternion turn = Engine::Quaternions::Euler(0, a * DEGREES_PER_RADIAN, 0);
    const Engine::Vector3 at{position.x * std::cos(a),
                             position.y + BrushConfig::Instance().BrushHeight,
                             position.x * std::sin(a)};
    placement(at, turn);
}

void PastryBag::Rotate() {
    rotateAnim.Kill();
    rotateAnim = {};
    if (!rotateTransform)
        return;
    // A full turn ends in the orientation it started from, so the mode must allow angles beyond
    // 360; a shortest-way rotation would not move at all.
    rotateAnim = Engine::Tweens::LocalRotate(*rotateTransform, {0, 0, -360}, SPIN_TIME,
                                             Engine::RotateMode::FastBeyond360)
                     .OnComplete([this] { rotateAnim = {}; });
}

void PastryBag::SetColor(const Engine::Color& newColor, bool animate) {
    // The same colour again causes neither a spin nor new tint tweens.
    if (newColor == color)
        return;
    if (animate)
        Rotate();
    color = newColor;
    TintSkin(Tint(color, 1.1f), TINT_TIME);
}

void PastryBag::SetEmissionRate(float rate) {
    if (Engine::ParticleSystem* particles = fx.Get())
        particles->rateOverTime = rate;
}

void PastryBag::Finish(Engine::Transform& parent) {
    // Repeated calls do nothing until Begin clears the flag; otherwise each would restart the
    // flight.
    if (finished)
        return;
    finished = true;
    Release(false);
    // The flight's target is a local position, so the new parent has to be in place before the
    // tween starts.
    GetTransform().SetParent(&parent, true);
    StopMoveAnimation();
    moveAnim =
        LocalMove(GetTransform(), FLY_AWAY, GLIDE_TIME).OnComplete([this] { moveAnim = {}; });
}

void PastryBag::StopVerticalAnimation() {
    verticalAnim.Kill();
    verticalAnim = {};
}

void PastryBag::StopMoveAnimation() {
    moveAnim.Kill();
    moveAnim = {};
}

bool PastryBag::Drawing() const {
    // Follows the tip object, so it is still false while the bag is being lowered, and false for a
    // bag without a tip.
    return tip && tip->ActiveSelf();
}

void PastryBag::TintSkin(const Engine::Color& target, float duration) {
    if (!skin)
        return;
    for (const Engine::Ref<Engine::Renderer>& renderer : skin->Renderers()) {
        if (renderer)
            TintTween(*renderer, target, duration);
    }
}

// The skin is not listed because it is attached at run time through Init or AttachSkin.
void PastryBag::Reflect(Engine::Reflector& r) {
    r.Field("bagTransform", bagTransform);
    r.Field("fx", fx);
    r.Field("tip", tip);
    r.Field("rotateTransform", rotateTransform);
}

}  // namespace Tavi
