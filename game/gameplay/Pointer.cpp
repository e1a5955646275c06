/*
 * Moves the aiming ring between rest and use with tweens and two spin states. PreUse starts the
 * shrink, whose completion calls InUse; Finish starts the growth, whose completion calls
 * DoNothing. Tweens run on after the call that started them, so their callbacks hold a Ref and
 * test it before touching the object.
 */
#include "game/gameplay/Pointer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/services/Config.h"

namespace Tavi {

namespace {

Engine::Tween FadeIn(Engine::SpriteRenderer* renderer, float duration) {
    if (!renderer)
        return {};
    Engine::Ref<Engine::SpriteRenderer> target = renderer;
    return Engine::Tweens::Fade([target] { return target ? target->Color() : Engine::Color{}; },
                                [target](const Engine::Color& c) {
                                    if (target)
                                        target->SetColor(c);
                                },
                                1, duration)
        .SetTarget(target);
}

}  // namespace

// Only x and y are taken; the depth is always LIFT in the parent's space, whatever z the caller
// passes.
void Pointer::SetPosition(const Engine::Vector3& position) {
    GetTransform().SetLocalPosition({position.x, position.y, LIFT});
}

void Pointer::Appear() {
    // Has to come before RotateNormal, because Play drops the request while the animator's object
    // is inactive in the hierarchy.
    GetSceneObject().SetActive(true);
    FadeIn(pointer.Get(), FADE_IN);
    FadeIn(border.Get(), FADE_IN);
    RotateNormal();
}

void Pointer::Disappear() {
    GetSceneObject().SetActive(false);
}

void Pointer::RotateNormal() {
    if (Engine::SpriteRenderer* ring = border.Get())
        ring->SetColor(borderColorDefault);
    Play(anim_normal);
}

void Pointer::RotateFast() {
    Play(anim_fast);
}

void Pointer::DoNothing() {
    RotateNormal();
}

void Pointer::PreUse() {
    RotateFast();
    Engine::Ref<Pointer> self = this;
    ScaleRing(targetScale).OnComplete([self] {
        if (self)
            self->InUse();
    });
    Engine::SpriteRenderer* ring = border.Get();
    if (!ring)
        return;
    Engine::Ref<Engine::SpriteRenderer> target = ring;
    // Runs beside the shrink and for the same time, so the ring reaches its highlight colour and
    // its small size together.
    Engine::Tweens::To([target] { return target ? target->Color() : Engine::Color{}; },
                       [target](const Engine::Color& c) {
                           if (target)
                               target->SetColor(c);
                       },
                       borderColorHighlight, Config::SprinkleDelay())
        .SetTarget(target);
}

void Pointer::InUse() {
    RotateFast();
}

// The highlight colour and the fast spin stay while the ring grows; DoNothing then resets both in
// one go.
void Pointer::Finish() {
    Engine::Ref<Pointer> self = this;
    ScaleRing(1).OnComplete([self] {
        if (self)
            self->DoNothing();
    });
}

Engine::Tween Pointer::ScaleRing(float scale) {
    Engine::SpriteRenderer* ring = border.Get();
    if (!ring)
        return {};
    // A release during the wind-up leaves both running; the later one ends last, at rest.
    return Engine::Tweens::Scale(ring->GetTransform(), scale, Config::SprinkleDelay())
        .SetEase(Engine::Ease::Linear);
}

// A request that cannot be played is dropped, not kept for later, so the caller has to ask again
// once the object is active.
void Pointer::Play(const char* state) {
    Engine::Animator* spin = animator.Get();
    if (spin && spin->Controller() && spin->GetSceneObject().ActiveInHierarchy())
        spin->Play(state);
}

void Pointer::Reflect(Engine::Reflector& r) {
    r.Field("border", border);
    r.Field("pointer", pointer);
    r.Field("animator", animator);
    r.Field("targetScale", targetScale);
    r.Field("borderColorDefault", borderColorDefault);
    r.Field("borderColorHighlight", borderColorHighlight);
}

}  // namespace Tavi
