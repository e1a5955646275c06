/*
 * Keeps a file's content twice: the bytes as read, and a text copy without a leading UTF-8
 * byte-order mark.
 */
#include "engine/serialize/TextAsset.h"

#include "engine/core/Log.h"
#include "engine/serialize/ResourceFile.h"

namespace Engine {

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
}  // namespace

TextAsset::TextAsset(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string_view all(bytes_);
    // The bytes EF BB BF 41 give the text "A", while bytes_ keeps all four.
    text_ =
        all.starts_with(BYTE_ORDER_MARK) ? std::string(all.substr(BYTE_ORDER_MARK.size())) : bytes_;
}

// The span points into bytes_, so it must not be used after the asset is gone.
std::span<const std::byte> TextAsset::Bytes() const {
    return std::as_bytes(std::span<const char>(bytes_.data(), bytes_.size()));
}

std::shared_ptr<Resource> TextAsset::LoadFile(const ResourceFile& file) {
    std::optional<std::string> bytes = file.ReadAll();
    if (!bytes) {
        Log::Warning(file.displayName + ": the file could not be read");
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(*bytes));
}

}  // namespace Engine
