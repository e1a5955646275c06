#pragma once
// Linked GL programs kept as driver binaries in a folder, so a later start links them without
// compiling. A file belongs to one program's sources and one driver (vendor, renderer and
// version): another driver, a damaged or cut-off file all mean compiling again, and the file
// is then replaced.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/GlObject.h"

namespace Engine {

class ProgramCache {
public:
    /// Caches programs in `folder` for the driver named `driver` (empty: the current GL
    /// context's). An empty folder keeps nothing.
    ProgramCache(std::filesystem::path folder, std::string driver = {});

    /// The cache programs use; none until the game names a folder.
    static ProgramCache* Current();
    static void SetCurrent(std::unique_ptr<ProgramCache> cache);

    /// A linked program from the kept binary of these sources; empty on a miss.
    GlObject Load(std::string_view vertex, std::string_view fragment);
    /// Keeps the binary of a linked program built from these sources.
    void Store(std::string_view vertex, std::string_view fragment, std::uint32_t program);

    std::filesystem::path FileFor(std::string_view vertex, std::string_view fragment) const;
    /// Programs linked from kept binaries, and programs that had to be compiled.
    int Hits() const { return hits_; }
    int Misses() const { return misses_; }

private:
    /// Reads the driver's name and binary support once; false when nothing can be kept.
    bool Ready();

    std::filesystem::path folder_;
    std::string driver_;
    bool checked_ = false;
    bool supported_ = false;  // the driver offers at least one binary format
    int hits_ = 0;
    int misses_ = 0;
};

}  // namespace Engine
