/*
 * Keeps one process-wide list of package names behind a mutex, so that Set, which swaps in a whole
 * new list, and Has, which scans it, may be called from different threads.
 */
#include "engine/platform/InstalledApps.h"

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

struct Packages {
    std::mutex mutex;
    std::vector<std::string> names;
};

Packages& Installed() {
    static Packages packages;
    return packages;
}

}  // namespace

void InstalledApps::Set(std::vector<std::string> packages) {
    Packages& installed = Installed();
    std::lock_guard lock(installed.mutex);
    installed.names = std::move(packages);
}

bool InstalledApps::Has(std::string_view package) {
    // An empty name is refused before the lock, even if the list holds an empty entry.
    if (package.empty())
        return false;
    Packages& installed = Installed();
    std::lock_guard lock(installed.mutex);
    return std::find(installed.names.begin(), installed.names.end(), package) !=
           installed.names.end();
}

}  // namespace Engine
