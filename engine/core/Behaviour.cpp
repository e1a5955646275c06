/*
 * Forwards a behaviour's enable switch and routine requests to the world of its owner, passing the
 * behaviour along as the routines' owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (Owner()) {
        Owner()->GetWorld().SetBehaviourEnabled(*this, enabled);
    } else {
        // Without an owner there is no world to tell, so the flag is stored and no lifecycle
        // method is called from here.
        enabled_ = enabled;
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Owner() || !Owner()->ActiveInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '" + Name() + "' is inactive");
        return {};
    }
    return Owner()->GetWorld().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (Owner())
        Owner()->GetWorld().Routines().Stop(handle.Id());
}

void Behaviour::StopAllRoutines() {
    if (Owner())
        Owner()->GetWorld().Routines().StopAllOwnedBy(this);
}

}  // namespace Engine
