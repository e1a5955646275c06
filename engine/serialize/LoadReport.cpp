/*
 * Counts every problem before checking for quiet, so WarningCount also tells a caller about
 * problems that were not logged.
 */
#include "engine/serialize/LoadReport.h"

#include "engine/core/Log.h"

namespace Engine {

LoadReport::LoadReport(std::string source, bool quiet)
    : source_(std::move(source)), quiet_(quiet) {}

void LoadReport::Warn(std::string_view problem) {
    ++warnings_;
    if (quiet_)
        return;
    std::string line;
    line.reserve(source_.size() + problem.size() + 2);
    line.append(source_).append(": ").append(problem);
    Log::Warning(line);
}

}  // namespace Engine
