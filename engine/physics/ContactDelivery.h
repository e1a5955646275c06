#pragma once
// Hands new contacts to the behaviours of the objects involved (private to engine/physics):
// OnTriggerEnter first, then OnCollisionEnter, each to both sides, to every behaviour on the
// collider's object and on its body's object. Callbacks may destroy or disable anything.

#include <vector>

#include "engine/physics/ContactTracker.h"

namespace Engine {

void DeliverContacts(const std::vector<ContactEvent>& events);

}  // namespace Engine
