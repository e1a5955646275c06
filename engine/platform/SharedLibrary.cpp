/*
 * Finds a library by name, either linked into the program or loaded from a file, and looks up
 * symbols in it. OpenByName prefers a registered built-in and otherwise hands a file name to
 * OpenFile, which tries the candidate paths in order. FindSymbol then asks whichever source was
 * opened.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/platform/ExecutableFolder.h"

namespace Engine {

namespace {
// With the executable in /opt/game, libfoo.so gives /opt/game/libfoo.so, /opt/game/lib/libfoo.so,
// /opt/lib/libfoo.so and the bare name. Only a name without a slash makes dlopen search the
// system's paths.
std::vector<std::string> Candidates(const std::string& fileName) {
    std::vector<std::string> candidates;
    if (const auto folder = ExecutableFolder(); !folder.empty()) {
        for (const auto& sub : {".", "lib", "../lib"}) {
            candidates.push_back((folder / sub / fileName).lexically_normal().string());
        }
    }
    // Last, the loader's own search.
    candidates.push_back(fileName);
    return candidates;
}

// Created on first use, so a registration made during static initialisation finds the map ready.
std::map<std::string, SharedLibrary::SymbolLookup, std::less<>>& BuiltIns() {
    static std::map<std::string, SharedLibrary::SymbolLookup, std::less<>> builtIns;
    return builtIns;
}
}  // namespace

void SharedLibrary::RegisterBuiltIn(std::string_view name, SymbolLookup lookup) {
    BuiltIns()[std::string(name)] = lookup;
}

void SharedLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

SharedLibrary SharedLibrary::OpenByName(std::string_view name, std::string& error) {
    // An entry registered with a null lookup counts as absent, and the search goes on to files.
    if (const auto builtIn = BuiltIns().find(name);
        builtIn != BuiltIns().end() && builtIn->second) {
        SharedLibrary library;
        library.builtIn_ = builtIn->second;
        library.path_ = "built-in:" + std::string(name);
        error.clear();
        return library;
    }
    return OpenFile("lib" + std::string(name) + ".so", error);
}

SharedLibrary SharedLibrary::OpenFile(std::string_view name, std::string& error) {
    const std::string fileName(name);
    SharedLibrary library;
    error.clear();
    for (const std::string& candidate : Candidates(fileName)) {
        // Kept mapped after the last handle goes: what the library keeps for the process (codec
        // tables, TLS state) stays reachable, and nothing it registered points into freed code.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
            library.handle_.reset(handle);
            library.path_ = candidate;
            error.clear();
            return library;
        }
        // Each failure overwrites the one before, so after a fruitless search the error is about
        // the last candidate that gave a reason.
        if (const char* reason = dlerror()) {
            error = reason;
        }
    }
    return library;
}

void* SharedLibrary::FindSymbol(const char* symbol) const {
    if (builtIn_)
        return builtIn_(symbol);
    return handle_ ? dlsym(handle_.get(), symbol) : nullptr;
}

}  // namespace Engine
