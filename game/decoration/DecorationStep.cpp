/*
 * Implements what decoration steps share: the display object, vibration pacing and comparing
 * option sets. The surface passes its face and radius through SetSurface, which has to come before
 * CreateDisplay for the display to be parented and curved. The display is held by reference and
 * replaced by destroying it and running Init again.
 */
#include "game/decoration/DecorationStep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/Utils.h"

namespace Tavi {

namespace {
constexpr float DEGREES_PER_RADIAN = 57.29578f;
}

void DecorationStep::SetSurface(Engine::Ref<CakeSurface> owner, Engine::Transform& face,
                                float radius) {
    surface = owner;
    surfaceFace = &face;
    surfaceRadius = radius;
}

void DecorationStep::SetDisplay(Engine::SceneObject* object) {
    display = object;
}

void DecorationStep::RefreshPreview() {
    // CreateDisplay only overwrites the reference, so the old object must be destroyed first or it
    // would stay in the scene.
    DestroyDisplay();
    Init(true);
}

void DecorationStep::VibrateLight() {
    timeEachVibrate += Engine::Time::DeltaTime();
    // With frames of 0.04 s the sum goes 0.04, 0.08, 0.12, so every third frame vibrates.
    if (timeEachVibrate <= VIBRATE_INTERVAL)
        return;
    timeEachVibrate = 0;
    if (Utils* utils = Utils::Instance())
        utils->VibrateLight();
}

void DecorationStep::DestroyDisplay() {
    if (Engine::SceneObject* object = display.Get()) {
        Engine::Destroy(object);
        display.Reset();
    }
}

Engine::SceneObject* DecorationStep::CreateDisplay(const std::string& name) {
    Engine::Transform* face = surface ? surfaceFace.Get() : nullptr;
    if (!face)
        Engine::Log::Warning("DecorationStep: '" + Name() + "' has no surface for its display");
    Engine::SceneObject* object = Engine::SceneObject::Create(name, face);
    display = object;
    const Engine::Vector3 own = GetTransform().LocalPosition();
    const float r = face ? surfaceRadius : 0;
    Engine::Transform& placement = object->GetTransform();
    // A flat surface, or none at all, keeps the step's own position; this also keeps zero out of
    // the division below.
    if (r <= 0) {
        placement.SetLocalPosition(own);
        placement.SetLocalRotation(Engine::Quaternions::Identity());
        return object;
    }
    // With r = 2 and own.x = 2, a is 0.5 rad: the display lands at x = 0.96, z = 0.24 and turns by
    // -28.6 degrees about y.
    const float a = own.x / r * 0.5f;
    placement.SetLocalPosition({r * std::sin(a), own.y, r - r * std::cos(a)});
    placement.SetLocalEulerAngles({0, -a * DEGREES_PER_RADIAN, 0});
    return object;
}

float DecorationStep::OptionsEqual(std::span<const int> a, std::span<const int> b) {
    const std::span<const int> shorter = a.size() <= b.size() ? a : b;
    const std::span<const int> longer = a.size() <= b.size() ? b : a;
    // Two empty sets would divide zero by zero.
    if (longer.empty())
        return 0;
    const auto found = std::count_if(shorter.begin(), shorter.end(), [&](int option) {
        return std::find(longer.begin(), longer.end(), option) != longer.end();
    });
    // For {1, 2} against {2, 3, 4} one option is found, giving 1 / 3; dividing by the longer size
    // makes surplus options lower the score.
    return static_cast<float>(found) / static_cast<float>(longer.size());
}

}  // namespace Tavi
