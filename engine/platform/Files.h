#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe replacement of small files in the data folder. Every read of
// a file that comes from outside (data folder, command line, assets) goes through
// ReadWholeFile: only regular files, never blocking, never more than the caller's limit.
namespace Engine::Files {

enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string contents;
    std::string error;  // why it failed, for a log line
};

struct WriteResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

inline constexpr std::size_t DEFAULT_MAX_READ = 64u << 20;

// A folder, FIFO, socket or device is not read (NotAFile), nor a file larger than maxBytes
// (TooLarge); opening never waits for a writer. `error` names the path and the reason.
ReadResult ReadWholeFile(const std::filesystem::path& path,
                         std::size_t maxBytes = DEFAULT_MAX_READ);

// The checks of ReadWholeFile without the read (contents stay empty), for libraries that open
// files by name themselves: fonts, sounds, videos.
ReadResult CheckFile(const std::filesystem::path& path, std::size_t maxBytes = DEFAULT_MAX_READ);

// Replaces path so that a crash or power loss at any moment leaves either the old or the new
// content: writes a temporary file in the same folder, flushes it to disk, renames it over
// path and flushes the folder. On failure the old file is untouched and no temporary is left.
WriteResult WriteAtomically(const std::filesystem::path& path, std::string_view contents);

// Removes the temporary files WriteAtomically leaves beside path when the process dies between
// creating one and renaming it. Call it only while nothing else writes path. Returns how many
// were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace Engine::Files
