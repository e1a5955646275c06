#pragma once
// One thread that replaces files with Files::WriteAtomically, so that the main thread never
// waits for a disk. A record handed over while an older one for the same file still waits
// replaces it (the latest wins); records are written in the order handed over, one at a time.
// Drain() waits until everything handed over is on disk; the destructor drains.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"

namespace Engine {

class FileWriter {
public:
    struct Outcome {
        std::filesystem::path path;
        bool ok = false;
        std::string error;          // also set when ok, where only durability is in doubt
        std::uint64_t written = 0;  // records of this path written so far
    };

    using WriteFunction =
        std::function<Files::WriteResult(const std::filesystem::path&, std::string_view)>;

    /// Tests hand in their own write; the game's is Files::WriteAtomically.
    explicit FileWriter(WriteFunction write = &Files::WriteAtomically);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Submit(std::filesystem::path path, std::string contents);
    /// True while a record waits or is being written.
    bool Busy() const;
    /// Waits until nothing waits or is being written.
    void Drain();
    /// The last write of path that finished since the previous call, if any.
    std::optional<Outcome> TakeOutcome(const std::filesystem::path& path);
    /// Records handed over that were replaced by a later one before being written.
    std::uint64_t Replaced() const;

private:
    struct Record {
        std::filesystem::path path;
        std::string contents;
    };

    void Run();

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Record> queue_;  // at most one record per path, in order handed over
    std::vector<Outcome> outcomes_;
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> writtenCounts_;
    bool writing_ = false;
    bool stopping_ = false;
    std::uint64_t replaced_ = 0;
    std::thread thread_;
};

}  // namespace Engine
