#pragma once
// The aiming ring shown on the cake while sprinkles are poured freely: it marks where they
// will land, spins, and tightens and changes colour while the pouring character winds up.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/tools/sprinkles/SprinkleCharacterPart.h"

namespace Engine {
class Animator;
class SpriteRenderer;
}  // namespace Engine

namespace Tavi {

class Pointer : public SprinkleCharacterPart {
public:
    static constexpr const char* anim_normal = "normal";
    static constexpr const char* anim_fast = "fast";
    /// Seconds the ring and the mark take to fade in.
    static constexpr float FADE_IN = 0.5f;
    /// The ring floats this far in front of the surface it is hung on.
    static constexpr float LIFT = -0.1f;

    // Authored.
    Engine::Ref<Engine::SpriteRenderer> border;
    Engine::Ref<Engine::SpriteRenderer> pointer;
    Engine::Ref<Engine::Animator> animator;
    float targetScale = 0.6f;
    Engine::Color borderColorDefault{230 / 255.0f, 71 / 255.0f, 132 / 255.0f, 1};
    Engine::Color borderColorHighlight{47 / 255.0f, 141 / 255.0f, 250 / 255.0f, 1};

    void SetPosition(const Engine::Vector3& position) override;
    void Appear() override;
    void Disappear() override;
    void DoNothing() override;
    /// Spins fast, shrinks and lights up over the wind-up.
    void PreUse() override;
    void InUse() override;
    /// Grows back over the wind-up's time, then rests.
    void Finish() override;
    void RotateNormal();
    void RotateFast();

    void Reflect(Engine::Reflector& r) override;

private:
    void Play(const char* state);
    Engine::Tween ScaleRing(float scale);
};

}  // namespace Tavi
