#include <emscripten.h>

#include "engine/platform/RunReport.h"

namespace Engine::RunReport {

void Publish(const std::string& stateJson, int exitCode) {
    // index.html puts the text into the page and records the exit code.
    MAIN_THREAD_EM_ASM(
        {
            if (Module.frostingRunEnded)
                Module.frostingRunEnded(UTF8ToString($0), $1);
        },
        stateJson.c_str(), exitCode);
}

}  // namespace Engine::RunReport
