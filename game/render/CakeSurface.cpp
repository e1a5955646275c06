#include "game/render/CakeSurface.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/Utils.h"
#include "game/gameplay/DecorationStep.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

void CakeSurface::Init(bool preview, bool addKey) {
    steps.clear();
    for (DecorationStep* step : GetComponentsInChildren<DecorationStep>())
        steps.emplace_back(step);
    for (const Engine::Ref<DecorationStep>& step : steps) {
        step->SetSurface(this);
        step->Init(preview);
    }
    (void)addKey;
}

void CakeSurface::Begin(Tavi::PastryBag* bag) {
    pastryBag = bag;
    iStep = 0;
    GetSceneObject().SetActive(true);
    if (DecorationStep* first = CurrentStep())
        first->Begin();
}

void CakeSurface::StartOver(Tavi::PastryBag* bag) {
    pastryBag = bag;
    iStep = 0;
}

void CakeSurface::DoFrame() {
    if (Finished())
        return;
    // A step destroyed from outside can never finish: count it as done.
    DecorationStep* step = CurrentStep();
    if (step)
        step->DoFrame();
    if (step && !step->Finished())
        return;
    ++iStep;
    previous = step;
    if (DecorationStep* next = CurrentStep())
        next->Begin();
    if (Utils* utils = Utils::Instance())
        utils->VibrateLight();
}

bool CakeSurface::IsKeyLevel(int level) {
    if (level == 4 || level == 6 || level == 9)
        return true;
    const int remainder = level % 6;
    return level >= 10 && (remainder == 0 || remainder == 3 || remainder == 5);
}

DecorationStep* CakeSurface::CurrentStep() const {
    if (iStep < 0 || iStep >= static_cast<int>(steps.size()))
        return nullptr;
    return steps[static_cast<std::size_t>(iStep)].Get();
}

Engine::Vector3 CakeSurface::CameraPosition() const {
    return setting ? setting->Position() : GetTransform().Position();
}

Engine::Vector3 CakeSurface::LightRotation() const {
    return setting ? setting->LocalEulerAngles() : Engine::Vector3{0};
}

float CakeSurface::Radius() const {
    return type == Type::Round ? -GetTransform().LocalPosition().z : 0;
}

void CakeSurface::Reflect(Engine::Reflector& r) {
    r.Field("type", type);
    r.Field("setting", setting);
}

}  // namespace Tavi
