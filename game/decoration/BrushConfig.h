#pragma once
// The settings asset the decoration tools share: how fresh cream falls from the nozzle and
// swells as it settles, and the fill tool's brush and relief. Loaded from "BrushConfig" on first
// use and kept for the program's lifetime; the defaults below apply to anything the asset leaves
// out.

#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/serialize/DataAsset.h"

namespace Tavi {

class BrushConfig : public Engine::DataAsset {
public:
    static constexpr const char* RESOURCE_PATH = "BrushConfig";

    /// The loaded asset, or the built-in defaults when there is none.
    static BrushConfig& Instance();
    /// Replaces the shared settings (tests, tools); null goes back to loading on next use.
    static void SetInstance(std::shared_ptr<BrushConfig> config);

    /// Height of the bag over a side surface and of the falling lift.
    float BrushHeight = 0.5f;
    /// Length of fresh cream behind the nozzle that is lifted.
    float FallRange = 0.5f;
    /// Seconds the falling effect lasts after the last advance.
    float FallTime = 0.3f;
    /// Falling lift by progress 0..1.
    Engine::AnimationCurve Cuver = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Share of the width that fresh cream always has.
    float StartWidthPercent = 0.5f;
    /// Seconds the swelling effect lasts after the last advance.
    float ScaleTime = 0.3f;
    /// Length over which the swelling ramps.
    float ScaleRange = 1;
    /// Swelling by progress 0..1.
    Engine::AnimationCurve ScaleCuver = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Fill tool: bulge height by the squared distance ratio from the brush centre.
    Engine::AnimationCurve fillColorCurver = Engine::AnimationCurve::EaseInOut(0, 0.5f, 1, 0);
    /// Vertices per side of the fill tool's relief grid.
    int VertexSize = 100;
    float FillHeight = 0.3f;
    float FillRadius = 0.26f;
    /// Share by which the fill step darkens a colour.
    float darkBrushColor = 0.1f;

    /// `Cuver` at t clamped to 0..1.
    float HeightCuverTime(float t) const;
    /// `ScaleCuver` at t clamped to 0..1.
    float ScaleCuverTime(float t) const;

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
