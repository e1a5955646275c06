#include "engine/serialize/ResourceFile.h"

#include <fstream>
#include <iterator>

namespace Engine {

std::optional<std::string> ResourceFile::ReadAll() const {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace Engine
