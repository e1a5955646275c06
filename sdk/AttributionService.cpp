/*
 * Queues the listener on the main-thread dispatcher instead of calling it; an empty listener is
 * ignored.
 */
#include "sdk/AttributionService.h"

#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace Sdk {

void AttributionService::Start(Listener listener) {
    if (!listener || Engine::World::CurrentOrNull() == nullptr)
        return;
    Engine::MainThreadDispatcher::Current()->Post(std::move(listener));
}

}  // namespace Sdk
