/*
 * Runs the decoration steps of one cake surface in order. Init gathers them from the children and
 * so has to come before Begin, which starts the first; each DoFrame then drives the current step
 * and moves on when it is done. The cursor iStep is shared by all of these and read through
 * CurrentStep. Init also decides whether the surface hides a key, which PlaceKey then hangs on one
 * of the steps.
 */
#include "game/render/CakeSurface.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/framework/Utils.h"

#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/decoration/DecorationStep.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/render/KeyPort.h"

namespace Tavi {

void CakeSurface::Init(bool preview, bool addKey) {
    // Cleared so that a repeated Init does not list the steps twice.
    steps.clear();
    for (DecorationStep* step : GetComponentsInChildren<DecorationStep>())
        steps.emplace_back(step);
    std::vector<Engine::Ref<DecorationStep>> strokes;
    for (const Engine::Ref<DecorationStep>& step : steps) {
        step->SetSurface(this, GetTransform(), Radius());
        step->Init(preview);
        // Only steps that can name a hiding place are candidates for the key.
        if (step && step->WhereKeyHides())
            strokes.push_back(step);
    }
    const Profile* profile = Profile::Instance();
    const Statistics* statistics = Statistics::Instance();
    // Without a profile the level is 0, which is not a key level, so no key is wanted.
    const int level = profile ? profile->Level() : 0;
    const bool wanted = addKey && !strokes.empty() && IsKeyLevel(level) && statistics &&
                        !statistics->IsKeyCollected(level);
    const KeyPort& keys = KeyPort::Current();
    if (!wanted) {
        // Keys still below the surface, for example from an earlier Init, are removed when none is
        // wanted.
        for (Engine::SceneObject* key : keys.KeysBelow(GetTransform()))
            Engine::Destroy(key);
        return;
    }
    keyAppear = true;
    // A key that is already there is kept, so a repeated Init does not add a second.
    if (!keys.KeysBelow(GetTransform()).empty())
        return;
    PlaceKey(strokes);
}

void CakeSurface::PlaceKey(const std::vector<Engine::Ref<DecorationStep>>& strokes) {
    // About two thirds of the way through the piping work, in front of the guide line.
    const std::size_t k = strokes.size() * 2 / 3;
    // Init calls this only with a non-empty list, and then the index stays inside it: 1 stroke
    // gives 0, 3 give 2 and 5 give 3.
    const DecorationStep* stroke = strokes[k].Get();
    const auto spot = stroke ? stroke->WhereKeyHides() : std::nullopt;
    if (!spot || !spot->parent)
        return;
    Engine::Transform* key =
        KeyPort::Current().NewKey(Engine::Resources::Load<Engine::Template>(KEY_TEMPLATE));
    if (!key)
        return;
    Engine::Transform& t = *key;
    // The parent comes first because the position and angles below are relative to it.
    t.SetParent(spot->parent, true);
    t.SetLocalPosition({spot->point.x, spot->point.y, KEY_DEPTH});
    t.SetLocalEulerAngles({KEY_TILT, 0, 0});
}

void CakeSurface::Begin(Engine::Ref<Tavi::PastryBag> bag) {
    pastryBag = bag;
    iStep = 0;
    GetSceneObject().SetActive(true);
    if (DecorationStep* first = CurrentStep())
        first->Begin();
}

void CakeSurface::StartOver(Engine::Ref<Tavi::PastryBag> bag) {
    pastryBag = bag;
    // Unlike Begin, this only rewinds the cursor; it neither activates the object nor starts the
    // first step.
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
    // At most one step is completed per call; the next one begins now but gets its first DoFrame
    // in the following call.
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
    // From level 10 on, three levels in every six qualify: 11, 12, 15, then 17, 18, 21 and so on.
    const int remainder = level % 6;
    return level >= 10 && (remainder == 0 || remainder == 3 || remainder == 5);
}

DecorationStep* CakeSurface::CurrentStep() const {
    // Past the last step the answer is null, which is how DoFrame and Begin notice that there is
    // nothing to start.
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
    // A round surface sits in front of the cake's axis on negative z, so a local z of -1.5 means a
    // radius of 1.5; other types report 0.
    return type == Type::Round ? -GetTransform().LocalPosition().z : 0;
}

void CakeSurface::Reflect(Engine::Reflector& r) {
    r.Field("type", type);
    r.Field("setting", setting);
}

}  // namespace Tavi
