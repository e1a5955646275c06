#pragma once

#include <filesystem>

namespace Engine {

/// The folder of the running executable; empty when the system does not say. The game's own
/// files (content, native libraries) are looked for relative to it, never at build paths.
std::filesystem::path ExecutableFolder();

}  // namespace Engine
