/*
 * Resolves Linux's /proc/self/exe link, so the answer does not depend on the working directory.
 */
#include "engine/platform/ExecutableFolder.h"

#include <system_error>

namespace Engine {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : executable.parent_path();
}

}  // namespace Engine
