#include "engine/platform/RunReport.h"

namespace Engine::RunReport {

void Publish(const std::string&, int) {
    // The process's exit code and the --dump-state file say it all.
}

}  // namespace Engine::RunReport
