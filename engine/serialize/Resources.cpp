/*
 * Finds, loads and shares resources below one root folder, with all state in a single process-wide
 * State behind a mutex. A load cleans the path, picks the loader for the type, looks in the cache,
 * searches the disk by extension, runs the loader and caches the result. The cache key is the
 * loaded type plus the path without its extension, so different spellings and aliased types share
 * one object. SetRoot must come before the first load, since nothing is found without a root.
 */
#include "engine/serialize/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <typeindex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/serialize/Template.h"
#include "engine/serialize/TextAsset.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Key = std::pair<std::type_index, std::string>;

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader load;
};

// The mutex is recursive because a loader runs while it is held and may itself load further
// resources on the same thread. Other threads wait until the outermost load is done.
struct State {
    std::recursive_mutex mutex;
    fs::path root;  // the app or a test chooses it; nothing is found until then
    std::map<std::type_index, LoaderEntry> loaders;
    std::map<std::type_index, std::type_index> aliases;
    std::map<Key, std::shared_ptr<Resource>> cache;
    std::set<Key> loading;  // guards against content that refers to itself

    State() {
        loaders.emplace(std::type_index(typeid(TextAsset)),
                        LoaderEntry{{"txt", "csv", "json", "bytes", "xml"}, &TextAsset::LoadFile});
        loaders.emplace(std::type_index(typeid(Template)),
                        LoaderEntry{{"json"}, &Template::LoadFile});
    }
};

// Built on first use, so loaders can be registered from static initialisers in other files
// whatever order those run in.
State& TheState() {
    static State state;
    return state;
}

std::string TypeLabel(const std::type_info& type) {
    return DemangledTypeName(type);
}

/// "Levels/L01" as given, or nothing when it would leave the assets folder.
std::optional<std::string> CleanPath(std::string_view path, bool allowEmpty) {
    // Trailing slashes are dropped, so "Levels/" means "Levels". A path of slashes alone becomes
    // empty, which is accepted just where the caller allows the root folder itself.
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return allowEmpty ? std::optional<std::string>("") : std::nullopt;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::size_t start = 0;
    // Checks each part between slashes: "Levels/../x" fails on "..", and "Levels//L01" on the
    // empty part. For the last part `end` is the path size, so `start` moves one past it and ends
    // the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return std::nullopt;
        start = end + 1;
    }
    return std::string(path);
}

bool IsFile(const fs::path& file) {
    // The error_code overload makes an unreadable or missing path count as no file instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// Follows a single alias step; an alias of an alias is not resolved further.
std::type_index LoadedType(const State& state, const std::type_info& type) {
    const auto alias = state.aliases.find(std::type_index(type));
    return alias == state.aliases.end() ? std::type_index(type) : alias->second;
}

// The pointer refers into the loaders map, so callers hold the mutex while they use it.
const LoaderEntry* LoaderFor(State& state, const std::type_info& type) {
    const auto found = state.loaders.find(LoadedType(state, type));
    return found == state.loaders.end() ? nullptr : &found->second;
}

std::optional<ResourceFile> FindIn(const fs::path& root, const std::string& path,
                                   const std::vector<std::string>& extensions) {
    // Without a chosen folder nothing is found, rather than whatever the working folder holds.
    if (root.empty())
        return std::nullopt;
    // The order of extensions decides which file wins: for a TextAsset, "notes" finds notes.txt
    // before notes.csv. Appending text, rather than replacing an extension, lets "map.v2" find
    // map.v2.json.
    for (const std::string& extension : extensions) {
        const std::string name = path + "." + extension;
        fs::path file = root / name;
        if (IsFile(file))
            return ResourceFile{path, std::move(file), name};
    }
    // A path that already names its file ("Levels/L01.json") is fine too.
    const std::string_view dotted(path);
    const std::size_t dot = dotted.rfind('.');
    // The dot must lie in the last part of the path. In "v1.2/map" a slash follows the dot, so
    // "2/map" is not mistaken for an extension.
    if (dot != std::string_view::npos && dotted.find('/', dot) == std::string_view::npos) {
        const std::string_view extension = dotted.substr(dot + 1);
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end() &&
            IsFile(root / path)) {
            // The extension is stripped from the stored path, so "Levels/L01.json" and
            // "Levels/L01" end up with the same cache key.
            return ResourceFile{std::string(dotted.substr(0, dot)), root / path, path};
        }
    }
    return std::nullopt;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.root = std::move(root);
    // Cached paths are relative to the old root and could name different files under the new one.
    // Resources still held elsewhere live on through their shared pointers.
    state.cache.clear();
}

std::filesystem::path Resources::Root() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.root;
}

void Resources::RegisterLoader(const std::type_info& type, std::vector<std::string> extensions,
                               Loader load) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Replaces an earlier loader for the same type. Resources already cached are kept and returned
    // without running the new one.
    state.loaders[std::type_index(type)] = LoaderEntry{std::move(extensions), std::move(load)};
}

void Resources::RegisterAlias(const std::type_info& asked, const std::type_info& loaded) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.aliases.insert_or_assign(std::type_index(asked), std::type_index(loaded));
}

std::shared_ptr<Resource> Resources::Load(std::string_view path, const std::type_info& type) {
    std::string problem;
    auto resource = TryLoad(path, type, &problem);
    // An empty problem means the loader has already reported the failure, so a second warning is
    // avoided.
    if (!resource && !problem.empty())
        Log::Warning(problem);
    return resource;
}

// Logs nothing itself: a failure fills `problem` when the caller passed one, and success leaves it
// untouched.
std::shared_ptr<Resource> Resources::TryLoad(std::string_view path, const std::type_info& type,
                                             std::string* problem) {
    auto fail = [&](std::string text) {
        if (problem)
            *problem = std::move(text);
        return std::shared_ptr<Resource>();
    };
    const std::optional<std::string> clean = CleanPath(path, false);
    if (!clean) {
        return fail("Resource path '" + std::string(path) +
                    "' is not a path below the assets folder");
    }
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const LoaderEntry* loader = LoaderFor(state, type);
    if (!loader)
        return fail("No loader for resources of type " + TypeLabel(type));
    const Key key{LoadedType(state, type), *clean};
    // Tried before the disk search, so a repeated load costs no file access.
    if (const auto cached = state.cache.find(key); cached != state.cache.end())
        return cached->second;
    const std::optional<ResourceFile> file = FindIn(state.root, *clean, loader->extensions);
    if (!file) {
        return fail("Resource '" + *clean + "' (" + TypeLabel(type) +
                    ") not found in the assets folder");
    }
    // The second lookup catches a path given with its extension: "Levels/L01.json" misses above
    // but matches here once the search has reduced it to "Levels/L01".
    if (const auto cached = state.cache.find({key.first, file->path}); cached != state.cache.end())
        return cached->second;
    const Key fileKey{key.first, file->path};
    // If A loads B and B loads A again, the inner request finds A's key already present and fails
    // instead of recursing without end.
    if (!state.loading.insert(fileKey).second)
        return fail("Resource '" + file->displayName + "' refers to itself");
    // Copy the loader: it may register others while it runs.
    const Loader load = loader->load;
    std::shared_ptr<Resource> resource = load(*file);
    // Removed on failure too, so the file can be tried again later; failures are not cached.
    state.loading.erase(fileKey);
    if (!resource) {
        // The loader has said what is wrong with the file.
        return fail({});
    }
    resource->SetResourcePath(file->path);
    state.cache[fileKey] = resource;
    return resource;
}

std::vector<std::shared_ptr<Resource>> Resources::LoadAll(std::string_view folder,
                                                          const std::type_info& type) {
    std::vector<std::shared_ptr<Resource>> loaded;
    const std::optional<std::string> clean = CleanPath(folder, true);
    if (!clean) {
        Log::Warning("Resource folder '" + std::string(folder) +
                     "' is not a path below the assets folder");
        return loaded;
    }
    std::vector<std::string> extensions;
    fs::path directory;
    {
        State& state = TheState();
        std::lock_guard lock(state.mutex);
        const LoaderEntry* loader = LoaderFor(state, type);
        if (!loader) {
            Log::Warning("No loader for resources of type " + TypeLabel(type));
            return loaded;
        }
        extensions = loader->extensions;
        if (!state.root.empty())
            directory = state.root / *clean;
    }
    std::error_code error;
    if (directory.empty() || !fs::is_directory(directory, error)) {
        Log::Warning("Resource folder '" + *clean + "' not found in the assets folder");
        return loaded;
    }
    // Names without extensions go into a set, so the result comes in sorted order whatever the
    // file system returns, and a.txt beside a.csv loads "a" once.
    std::set<std::string> names;
    // Looks at this folder alone, not its subfolders. An error while advancing ends the scan
    // quietly, and the names gathered so far are still loaded.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        std::string extension = it->path().extension().string();
        if (extension.empty())
            continue;
        // extension() includes the dot, while the registered extensions have none.
        extension.erase(0, 1);
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            names.insert(it->path().stem().string());
    }
    for (const std::string& name : names) {
        const std::string path = clean->empty() ? name : *clean + "/" + name;
        // A file that fails to load has been warned about by then and is left out, so the result
        // holds no null entries.
        if (auto resource = Load(path, type))
            loaded.push_back(std::move(resource));
    }
    return loaded;
}

// Checks for a file without loading it, so it can be true for one whose loader would fail.
// FindFile locks again through Root, which the recursive mutex permits.
bool Resources::Exists(std::string_view path, const std::type_info& type) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const LoaderEntry* loader = LoaderFor(state, type);
    return loader && FindFile(path, loader->extensions).has_value();
}

std::optional<ResourceFile> Resources::FindFile(std::string_view path,
                                                const std::vector<std::string>& extensions) {
    const std::optional<std::string> clean = CleanPath(path, false);
    if (!clean)
        return std::nullopt;
    return FindIn(Root(), *clean, extensions);
}

void Resources::UnloadUnusedAssets() {
    // Dropping comes first, so that the memory it frees is already free when ReturnFreePages runs.
    DropUnusedAssets();
    ProcessMemory::ReturnFreePages();
}

void Resources::DropUnusedAssets() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Dropping one resource can free others it held, so repeat until nothing changes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = state.cache.begin(); it != state.cache.end();) {
            // A count of 1 means the cache is the sole owner. If A holds B and B comes earlier in
            // the map, the first pass erases A and the second finds B's count down to 1.
            if (it->second.use_count() == 1) {
                it = state.cache.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

// Drops entries that are in use too: holders keep their object, but the next load of that path
// creates a separate one.
void Resources::ClearCache() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.cache.clear();
}

std::size_t Resources::CachedCount() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.cache.size();
}

}  // namespace Engine
