#include "engine/platform/DurableStorage.h"

namespace Engine::DurableStorage {

void Persist() {
    // WriteAtomically has flushed the file and its folder to disk already.
}

}  // namespace Engine::DurableStorage
