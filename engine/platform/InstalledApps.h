#pragma once
// The other apps on this device, by package name. A desktop has no package manager to ask,
// so the list is the one the game was started with (the command line's --installed-app).

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class InstalledApps {
public:
    static void Set(std::vector<std::string> packages);
    /// False for an empty name; names are compared exactly, as package names are.
    static bool Has(std::string_view package);
};

}  // namespace Engine
