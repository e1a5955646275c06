#include "game/render/CakeSurface.h"

#include <typeinfo>
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/Utils.h"

#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/gameplay/DecorationStep.h"
#include "game/gameplay/Key.h"
#include "game/geometry/Polyline.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/StrokeAuto.h"

namespace Tavi {

void CakeSurface::Init(bool preview, bool addKey) {
    steps.clear();
    for (DecorationStep* step : GetComponentsInChildren<DecorationStep>())
        steps.emplace_back(step);
    std::vector<Engine::Ref<StrokeAuto>> strokes;
    for (const Engine::Ref<DecorationStep>& step : steps) {
        step->SetSurface(this);
        step->Init(preview);
        if (step && typeid(*step) == typeid(StrokeAuto))
            strokes.emplace_back(static_cast<StrokeAuto*>(step.Get()));
    }
    const Profile* profile = Profile::Instance();
    const Statistics* statistics = Statistics::Instance();
    const int level = profile ? profile->Level() : 0;
    const bool wanted = addKey && !strokes.empty() && IsKeyLevel(level) && statistics &&
                        !statistics->IsKeyCollected(level);
    if (!wanted) {
        for (Key* key : GetComponentsInChildren<Key>())
            Engine::Destroy(&key->GetSceneObject());
        return;
    }
    keyAppear = true;
    if (GetComponentInChildren<Key>())
        return;
    PlaceKey(strokes);
}

void CakeSurface::PlaceKey(const std::vector<Engine::Ref<StrokeAuto>>& strokes) {
    // About two thirds of the way through the piping work, in front of the guide line.
    const std::size_t k = strokes.size() * 2 / 3;
    StrokeAuto* stroke = strokes[k].Get();
    Engine::Transform* parent = stroke ? stroke->KeyParent() : nullptr;
    if (!parent)
        return;
    auto* key = Engine::Instantiate<Key>(Engine::Resources::Load<Engine::Template>(KEY_TEMPLATE));
    if (!key)
        return;
    Engine::Transform& t = key->GetTransform();
    t.SetParent(parent, true);
    const std::vector<Engine::Vector2>& points = stroke->Poly().Points();
    const Engine::Vector2 at =
        points.empty() ? Engine::Vector2{0, 0} : points[points.size() * 2 / 3];
    t.SetLocalPosition({at.x, at.y, KEY_DEPTH});
    t.SetLocalEulerAngles({KEY_TILT, 0, 0});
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
