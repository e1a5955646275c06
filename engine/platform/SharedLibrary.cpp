#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>

namespace Engine {

namespace {
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : executable.parent_path();
}

std::vector<std::string> Candidates(const std::string& fileName,
                                    const std::vector<std::filesystem::path>& extraFolders) {
    std::vector<std::string> candidates;
    if (const auto folder = ExecutableFolder(); !folder.empty()) {
        for (const auto& sub : {".", "lib", "../lib"}) {
            candidates.push_back((folder / sub / fileName).lexically_normal().string());
        }
    }
    for (const auto& folder : extraFolders) {
        candidates.push_back((folder / fileName).string());
    }
    // Last, the loader's own search (the app's native library folder on a phone).
    candidates.push_back(fileName);
    return candidates;
}
}  // namespace

void SharedLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

SharedLibrary SharedLibrary::OpenByName(std::string_view name,
                                        const std::vector<std::filesystem::path>& extraFolders,
                                        std::string& error) {
    const std::string fileName = "lib" + std::string(name) + ".so";
    SharedLibrary library;
    error.clear();
    for (const std::string& candidate : Candidates(fileName, extraFolders)) {
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            library.handle_.reset(handle);
            library.path_ = candidate;
            error.clear();
            return library;
        }
        if (const char* reason = dlerror()) {
            error = reason;
        }
    }
    return library;
}

void* SharedLibrary::FindSymbol(const char* symbol) const {
    return handle_ ? dlsym(handle_.get(), symbol) : nullptr;
}

}  // namespace Engine
