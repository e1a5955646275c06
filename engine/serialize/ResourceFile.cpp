#include "engine/serialize/ResourceFile.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {

std::optional<std::string> ResourceFile::ReadAll() const {
    Files::ReadResult read = Files::ReadWholeFile(file, MAX_BYTES);
    if (read.status == Files::ReadStatus::Ok)
        return std::move(read.contents);
    // A missing file is the loader's to report; anything else only this door knows.
    if (read.status != Files::ReadStatus::Missing)
        Log::Warning(displayName + ": " + read.error);
    return std::nullopt;
}

}  // namespace Engine
