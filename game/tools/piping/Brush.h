#pragma once
// What piped cream looks like: the nozzle's cross-section, the width along the whole guide
// path and how fast the cross-section twists.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tavi {

class BrushTip;

class Brush : public Engine::Component {
public:
    /// Width when the curve has nothing to say.
    static constexpr float DEFAULT_WIDTH = 0.1f;

    Engine::Ref<BrushTip> tip;
    /// Width by the fraction of the guide path, over the curve's own time range.
    Engine::AnimationCurve size = Engine::AnimationCurve::Constant(0, 1, DEFAULT_WIDTH);
    /// Turns of the cross-section per length unit of path; 0 means no twist.
    float twist = 0;

    /// Counts the tip's points; call once before the brush builds meshes.
    void Init();
    /// `t` is a fraction 0..1 of the whole guide path.
    float GetWidth(float t) const;

    BrushTip* Tip() const { return tip.Get(); }
    float Twist() const { return twist; }
    /// Points in all tip segments: the vertices of one ring.
    int TipVertexCount() const { return tipVertexCount; }
    /// Half the largest point height: the centre the cross-section twists about.
    float TipSize() const { return tipSize; }

    void Reflect(Engine::Reflector& r) override;

private:
    int tipVertexCount = 0;
    float tipSize = 0;
};

}  // namespace Tavi
