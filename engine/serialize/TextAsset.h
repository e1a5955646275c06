#pragma once
// A text or binary file from the assets folder (tables, configuration, raw bytes).

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Resource.h"

namespace Engine {

struct ResourceFile;

class TextAsset : public Resource {
public:
    explicit TextAsset(std::string bytes);

    /// The content as text, without a leading UTF-8 byte-order mark.
    const std::string& Text() const { return text_; }
    /// The file exactly as stored.
    std::span<const std::byte> Bytes() const;

    /// The loader Resources uses; a file that cannot be read gives null and a warning.
    static std::shared_ptr<Resource> LoadFile(const ResourceFile& file);

private:
    std::string bytes_;
    std::string text_;
};

}  // namespace Engine
