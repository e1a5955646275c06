#include <emscripten.h>

#include "engine/platform/DurableStorage.h"

namespace Engine::DurableStorage {

void Persist() {
    // The page owns the file system's IndexedDB copy: the copy runs on its thread, later.
    // Copies asked while one runs are folded into one more after it (index.html).
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.frostingPersist)
            Module.frostingPersist();
    });
}

}  // namespace Engine::DurableStorage
