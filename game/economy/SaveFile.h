#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"
#include "game/economy/UserData.h"

namespace Tavi {

// Reads and writes the encrypted profile record. Nothing here throws or logs; the warning
// text says what went wrong for the caller's log.
class SaveFile {
public:
    // Larger files are not the game's: a full record is a few kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr std::string_view BAD_COPY_SUFFIX = ".bad";
    // Copies kept of damaged files: path.bad (newest), path.bad.1, path.bad.2 (oldest).
    static constexpr int BAD_COPIES = 3;

    struct Loaded {
        std::optional<UserData> data;  // none when the file is missing or unreadable
        std::string warning;           // empty when all was well
        bool missing = false;          // there was no file (a first start)
        bool repaired = false;         // read, but some members were reset or dropped
    };

    // An unreadable or repaired file is first copied to path + ".bad", older copies moving
    // down the ring, so the next save destroys nothing. Temporaries a killed save left
    // beside path are removed.
    static Loaded Load(const std::filesystem::path& path, std::string_view passPhrase);
    // path.bad for 0, path.bad.N for the older copies.
    static std::filesystem::path BadCopyPath(const std::filesystem::path& path, int index);
    // Decrypt and parse save-file text, no files involved.
    static Loaded Decode(std::string_view text, std::string_view passPhrase);
    static std::optional<std::string> Encode(const UserData& data, std::string_view passPhrase);
    // Encrypts a record already turned into text (UserData::ToJson) and replaces the file
    // atomically: what a writer thread does, so that the frame that saves only serialises.
    static Engine::Files::WriteResult WriteRecord(const std::filesystem::path& path,
                                                  std::string_view record,
                                                  std::string_view passPhrase);
    // Replaces the file atomically; the warning is empty on success.
    static std::string Store(const std::filesystem::path& path, const UserData& data,
                             std::string_view passPhrase);
};

}  // namespace Tavi
