/*
 * Keeps a process-wide list of named providers behind a mutex and turns their results into one
 * JSON document. WriteTo calls Collect, which copies the list and runs the providers on the copy.
 */
#include "engine/core/StateDump.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct Entry {
    int id;
    std::string section;
    StateDump::Provider provider;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
    int nextId = 1;
};

Registry& TheRegistry() {
    // Built on first use, so registering from another file's static initializer works in any
    // order.
    static Registry registry;
    return registry;
}

}  // namespace

int StateDump::Register(const std::string& section, Provider provider) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // A replaced section moves to the end under a new id. If id 1 is replaced by id 2, a late
    // Remove(1) matches nothing and leaves the new provider alone.
    std::erase_if(r.entries, [&](const Entry& e) { return e.section == section; });
    const int id = r.nextId++;
    r.entries.push_back({id, section, std::move(provider)});
    return id;
}

void StateDump::Remove(int id) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.entries, [id](const Entry& e) { return e.id == id; });
}

nlohmann::ordered_json StateDump::Collect() {
    std::vector<Entry> entries;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        // Copied so that providers run without the lock; one that calls Register or Remove would
        // otherwise block on the mutex its own thread holds.
        entries = r.entries;
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const Entry& entry : entries) {
        try {
            document[entry.section] = entry.provider();
        } catch (const std::exception& e) {
            Log::Warning("state dump section '" + entry.section + "' failed: " + e.what());
        }
    }
    // Written last, so the counts include warnings from sections that failed above, and a provider
    // section named "log" is overwritten.
    document["log"] = {{"warnings", Log::WarningCount()}, {"errors", Log::ErrorCount()}};
    return document;
}

bool StateDump::WriteTo(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << Collect().dump(2) << '\n';
    // Tested after the output, so a failed open and a failed write both end here.
    if (!out) {
        Log::Warning("could not write the state dump to " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
