/*
 * Registers SoundManager with the component registry, so that serialized objects can carry it.
 */
#include "game/audio/SoundComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/audio/SoundManager.h"

namespace Tavi {

void RegisterSoundComponents() {
    Engine::ComponentRegistry::Instance().Register<SoundManager>();
}

}  // namespace Tavi
