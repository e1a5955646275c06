/*
 * Keeps one shared BrushConfig, filled on first access from the resource or, failing that, from
 * the built-in defaults. Instance and SetInstance work on the same slot, so a replacement is seen
 * by the next call to Instance. The curve getters clamp progress before evaluating, and Reflect
 * ties the fields to their serialized names.
 */
#include "game/decoration/BrushConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/serialize/Resources.h"

namespace Tavi {

namespace {
std::shared_ptr<BrushConfig>& Shared() {
    static std::shared_ptr<BrushConfig> config;
    return config;
}

std::shared_ptr<BrushConfig> Load() {
    std::string problem;
    // The cast gives null for an asset of another type as well as for a missing one, so both end
    // in the defaults and the result is never null.
    auto loaded = std::dynamic_pointer_cast<BrushConfig>(
        Engine::Resources::TryLoad(BrushConfig::RESOURCE_PATH, typeid(BrushConfig), &problem));
    if (loaded)
        return loaded;
    Engine::Log::Warning("BrushConfig: " + problem + "; using the built-in settings");
    return std::make_shared<BrushConfig>();
}
}  // namespace

BrushConfig& BrushConfig::Instance() {
    std::shared_ptr<BrushConfig>& config = Shared();
    if (!config)
        config = Load();
    return *config;
}

void BrushConfig::SetInstance(std::shared_ptr<BrushConfig> config) {
    // This may free the previous settings, so a reference obtained from Instance earlier must not
    // be used afterwards.
    Shared() = std::move(config);
}

float BrushConfig::HeightCuverTime(float t) const {
    // Progress past the end holds the last value: t = 1.7 is evaluated at 1.
    return Cuver.Evaluate(Engine::Mathf::Clamp01(t));
}

float BrushConfig::ScaleCuverTime(float t) const {
    return ScaleCuver.Evaluate(Engine::Mathf::Clamp01(t));
}

void BrushConfig::Reflect(Engine::Reflector& r) {
    r.Field("BrushHeight", BrushHeight);
    r.Field("FallRange", FallRange);
    r.Field("FallTime", FallTime);
    r.Field("Cuver", Cuver);
    r.Field("StartWidthPercent", StartWidthPercent);
    r.Field("ScaleTime", ScaleTime);
    r.Field("ScaleRange", ScaleRange);
    r.Field("ScaleCuver", ScaleCuver);
    r.Field("fillColorCurver", fillColorCurver);
    r.Field("VertexSize", VertexSize);
    r.Field("FillHeight", FillHeight);
    r.Field("FillRadius", FillRadius);
    r.Field("darkBrushColor", darkBrushColor);
}

}  // namespace Tavi
