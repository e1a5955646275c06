#pragma once

#include <fstream>
#include <string>

namespace Testing {

/// Whether a library whose file name starts with `prefix` is mapped into this process.
inline bool LibraryMapped(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

}  // namespace Testing
