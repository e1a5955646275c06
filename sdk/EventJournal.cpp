/*
 * Guards the in-memory records and the output file with one mutex, so both receive records in the
 * same order.
 */
#include "sdk/EventJournal.h"

#include "engine/core/Log.h"

namespace Sdk {

void EventJournal::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    file_.close();
    if (path.empty())
        return;
    file_.open(path, std::ios::app);
    if (!file_)
        Engine::Log::Warning("cannot write the event journal " + path.string());
}

void EventJournal::Append(nlohmann::ordered_json record) {
    std::lock_guard lock(mutex_);
    // Written before the move below empties the record; the flush hands each line over at once.
    if (file_)
        file_ << record.dump() << '\n' << std::flush;
    records_.push_back(std::move(record));
}

std::vector<nlohmann::ordered_json> EventJournal::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void EventJournal::Clear() {
    std::lock_guard lock(mutex_);
    // The file keeps its lines.
    records_.clear();
}

}  // namespace Sdk
