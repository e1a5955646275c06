#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/economy/UserData.h"

namespace Tavi {

// Reads and writes the encrypted profile record. Nothing here throws or logs; the warning
// text says what went wrong for the caller's log.
class SaveFile {
public:
    // Larger files are not the game's: a full record is a few kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr std::string_view BAD_COPY_SUFFIX = ".bad";

    struct Loaded {
        std::optional<UserData> data;  // none when the file is missing or unreadable
        std::string warning;           // empty when all was well
        bool missing = false;          // there was no file (a first start)
    };

    // An unreadable file is first copied to path + ".bad", so the next save destroys nothing.
    static Loaded Load(const std::filesystem::path& path, std::string_view passPhrase);
    // Decrypt and parse save-file text, no files involved.
    static Loaded Decode(std::string_view text, std::string_view passPhrase);
    static std::optional<std::string> Encode(const UserData& data, std::string_view passPhrase);
    // Replaces the file atomically; the warning is empty on success.
    static std::string Store(const std::filesystem::path& path, const UserData& data,
                             std::string_view passPhrase);
};

}  // namespace Tavi
