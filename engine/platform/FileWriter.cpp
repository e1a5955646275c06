/*
 * Hands file writes to one background thread through a queue guarded by a single mutex. Submit
 * adds or updates a record and wakes the thread, which writes it with the mutex released and then
 * leaves an outcome for TakeOutcome to collect. Drain sleeps on a second condition until the queue
 * is empty and no write is running.
 */
#include "engine/platform/FileWriter.h"

#include <algorithm>

namespace Engine {

// The thread starts here and uses the other members at once, so thread_ must stay the last one
// declared.
FileWriter::FileWriter(WriteFunction write)
    : write_(std::move(write)), thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FileWriter::Submit(std::filesystem::path path, std::string contents) {
    {
        std::lock_guard lock(mutex_);
        auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                    [&](const Record& record) { return record.path == path; });
        if (waiting != queue_.end()) {
            // Not started yet: the newer record takes its place in the order.
            waiting->contents = std::move(contents);
            // Three records for one path submitted before its write starts give one write and a
            // count of 2.
            ++replaced_;
        } else {
            queue_.push_back({std::move(path), std::move(contents)});
        }
    }
    wake_.notify_one();
}

bool FileWriter::Busy() const {
    std::lock_guard lock(mutex_);
    return writing_ || !queue_.empty();
}

void FileWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && queue_.empty(); });
}

std::optional<FileWriter::Outcome> FileWriter::TakeOutcome(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(outcomes_.begin(), outcomes_.end(),
                              [&](const Outcome& outcome) { return outcome.path == path; });
    if (found == outcomes_.end())
        return std::nullopt;
    Outcome outcome = std::move(*found);
    outcomes_.erase(found);
    return outcome;
}

std::uint64_t FileWriter::Replaced() const {
    std::lock_guard lock(mutex_);
    return replaced_;
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping still writes what was handed over: nothing is lost at quit.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // An empty queue after the wait can only mean stopping.
        if (queue_.empty())
            return;
        // Taken out before the write, so a Submit for the same path meanwhile queues a new record
        // and leaves the contents in use alone.
        Record record = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // Set under the same lock as the removal, so Busy and Drain never see an idle moment
        // between the two.
        writing_ = true;
        lock.unlock();
        const Files::WriteResult result = write_(record.path, record.contents);
        lock.lock();
        writing_ = false;
        auto count = std::find_if(writtenCounts_.begin(), writtenCounts_.end(),
                                  [&](const auto& entry) { return entry.first == record.path; });
        if (count == writtenCounts_.end())
            count = writtenCounts_.insert(writtenCounts_.end(), {record.path, 0});
        ++count->second;
        // Keeps one outcome per path: after two writes with no TakeOutcome between them, only the
        // second remains, with written at 2.
        std::erase_if(outcomes_,
                      [&](const Outcome& outcome) { return outcome.path == record.path; });
        outcomes_.push_back({record.path, result.ok, result.error, count->second});
        if (queue_.empty())
            idle_.notify_all();
    }
}

}  // namespace Engine
