/*
 * Flattens an authored outline into points by handing it to the native geometry library together
 * with the transform's scale and rotation.
 */
#include "game/geometry/BezierPath.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "game/geometry/NativeGeometry.h"

namespace Tavi {

namespace {
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
}  // namespace

std::vector<Engine::Vector2> BezierPath::GeneratePolyline(const Engine::Transform& transformation) {
    // A mismatch is only reported here; MakePolyline does the cutting. With 10 points and 8
    // commands, the first 8 of each are used.
    if (svgPoints.size() != svgCommands.size()) {
        // The library reads one command per point; never let it read past either list.
        Engine::Log::Warning("BezierPath " + Name() + ": " + std::to_string(svgPoints.size()) +
                             " svgPoints but " + std::to_string(svgCommands.size()) +
                             " svgCommands; using the first " +
                             std::to_string(std::min(svgPoints.size(), svgCommands.size())));
    }
    const auto& native = NativeGeometry::Instance();
    // The spacing belongs to the shared library rather than to this path, so it is set again
    // before each flattening.
    native.SetSpacing(SPACING);
    const Engine::Vector3 scale = transformation.LocalScale();
    const float angle = transformation.LocalEulerAngles().z * DEGREES_TO_RADIANS;
    // The two zeros are the offset: the points stay relative to the transform's position, and the
    // caller has to add it where needed.
    return native.MakePolyline(svgPoints, svgCommands, 0, 0, angle, scale.x, scale.y);
}

void BezierPath::Reflect(Engine::Reflector& r) {
    r.Field("svgPoints", svgPoints);
    r.Field("svgCommands", svgCommands);
}

}  // namespace Tavi
