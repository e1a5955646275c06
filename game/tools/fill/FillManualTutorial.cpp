/*
 * Keeps one tutorial overlay registered per world and switches its scene object on and off. Awake
 * stores the component in its world's slot, Instance looks in the current world's slot, and
 * OnDestroy empties it. With no current world, Instance returns null.
 */
#include "game/tools/fill/FillManualTutorial.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavi {

namespace {
// Per world, so that a test's world and the game's never share one.
struct TutorialSlot {
    Engine::Ref<FillManualTutorial> live;
};
}  // namespace

FillManualTutorial* FillManualTutorial::Instance() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->StateOf<TutorialSlot>().live.Get() : nullptr;
}

void FillManualTutorial::Awake() {
    GetSceneObject().GetWorld().StateOf<TutorialSlot>().live = this;
}

void FillManualTutorial::OnDestroy() {
    TutorialSlot& slot = GetSceneObject().GetWorld().StateOf<TutorialSlot>();
    // Another overlay may have taken the slot in its own Awake since; that entry must stay.
    if (slot.live == this)
        slot.live.Reset();
}

void FillManualTutorial::StartTutorial() {
    if (Engine::SceneObject* overlay = fillTutorial.Get())
        overlay->SetActive(true);
}

void FillManualTutorial::EndTutorial() {
    if (Engine::SceneObject* overlay = fillTutorial.Get())
        overlay->SetActive(false);
}

void FillManualTutorial::Reflect(Engine::Reflector& r) {
    r.Field("fillTutorial", fillTutorial);
}

}  // namespace Tavi
