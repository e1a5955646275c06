#pragma once
// One decoratable face of a cake, the flat top or the cylindrical side. It owns the ordered
// decoration steps played on that face and runs them one after another; everything the steps
// produce lives below it, so it moves and renders with the cake. The pastry bag, of the piping
// tool above, is only carried here for the steps.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class DecorationStep;
class PastryBag;

class CakeSurface : public Engine::Behaviour {
public:
    enum class Type { Flat = 0, Round = 1 };
    static constexpr const char* KEY_TEMPLATE = "Key";
    /// A placed key lies this far in front of the surface, tilted towards the camera.
    static constexpr float KEY_DEPTH = -0.4f;
    static constexpr float KEY_TILT = -80;

    // Authored.
    Type type = Type::Flat;
    /// Its world position is the surface's camera position, its local Euler angles the
    /// light rotation.
    Engine::Ref<Engine::Transform> setting;

    /// Gathers and initialises the steps; only the first surface may get a key.
    void Init(bool preview, bool addKey);
    /// Makes this the current surface and begins its first step.
    void Begin(Engine::Ref<Tavi::PastryBag> pastryBag);
    /// Rewinds to the first step without beginning it.
    void StartOver(Engine::Ref<Tavi::PastryBag> pastryBag);
    /// Drives the current step one frame and moves on when it finishes.
    void DoFrame();

    /// Levels that hide a key on their first surface: 4, 6, 9, and from 10 on every level
    /// whose remainder by 6 is 0, 3 or 5.
    static bool IsKeyLevel(int level);

    Tavi::PastryBag* PastryBag() const { return pastryBag.Get(); }
    const std::vector<Engine::Ref<DecorationStep>>& Steps() const { return steps; }
    DecorationStep* CurrentStep() const;
    /// The step that finished last on this surface; null until one finishes.
    DecorationStep* Previous() const { return previous.Get(); }
    bool KeyAppear() const { return keyAppear; }
    int StepIndex() const { return iStep; }
    Engine::Vector3 CameraPosition() const;
    Engine::Vector3 LightRotation() const;
    bool LastStep() const { return static_cast<int>(steps.size()) == iStep + 1; }
    bool Finished() const { return iStep >= static_cast<int>(steps.size()); }
    /// 0 on the top; on the side the distance from the cake's axis, which sits at local
    /// z = -radius. 0 or less means flat.
    float Radius() const;

    void Reflect(Engine::Reflector& r) override;

private:
    void PlaceKey(const std::vector<Engine::Ref<DecorationStep>>& strokes);

    Engine::Ref<Tavi::PastryBag> pastryBag;
    std::vector<Engine::Ref<DecorationStep>> steps;
    int iStep = 0;
    Engine::Ref<DecorationStep> previous;
    bool keyAppear = false;
};

}  // namespace Tavi
