// Preloaded into the game by the fault-injection test: fails or kills one system call of the
// sequence that replaces one file, the way a full or failing disk or a power cut would.
//   FROSTING_FAULT_FILE   the file replaced (its temporaries are "FILE.tmp.XXXXXX")
//   FROSTING_FAULT_CALL   open (creating the temporary), write, fsync, rename, folder-fsync
//   FROSTING_FAULT_ERROR  EIO, ENOSPC, or KILL (the process dies at that call)
//   FROSTING_FAULT_SKIP   matching calls let through before the one hit (default 0)
// Only one call is hit; later ones go through, as after a passing fault.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Fault {
    std::string file;
    std::string folder;
    std::string call;
    int error = 0;  // 0 kills
    long skip = 0;
    bool armed = false;
};

const Fault& TheFault() {
    static const Fault fault = [] {
        Fault f;
        const char* file = std::getenv("FROSTING_FAULT_FILE");
        const char* call = std::getenv("FROSTING_FAULT_CALL");
        const char* error = std::getenv("FROSTING_FAULT_ERROR");
        if (!file || !call || !error)
            return f;
        f.file = file;
        f.folder = f.file.substr(0, f.file.find_last_of('/'));
        f.call = call;
        const std::string_view kind = error;
        f.error = kind == "EIO" ? EIO : kind == "ENOSPC" ? ENOSPC : 0;
        const char* skip = std::getenv("FROSTING_FAULT_SKIP");
        f.skip = skip ? std::strtol(skip, nullptr, 10) : 0;
        f.armed = true;
        return f;
    }();
    return fault;
}

std::atomic<long> seen{0};
// Descriptors of the file's temporaries and of its folder, by number.
std::array<std::atomic<bool>, 4096> watched{};

bool Watched(int fd) {
    return fd >= 0 && static_cast<std::size_t>(fd) < watched.size() && watched[fd].load();
}
void Watch(int fd, bool on) {
    if (fd >= 0 && static_cast<std::size_t>(fd) < watched.size())
        watched[fd].store(on);
}

// True when this call is the one to fail (errno is set); kills the process when so asked.
bool Hit(std::string_view call) {
    const Fault& fault = TheFault();
    if (!fault.armed || call != fault.call || seen.fetch_add(1) != fault.skip)
        return false;
    const std::string line = "fault injected: " + std::string(call) + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    if (fault.error == 0)
        ::kill(::getpid(), SIGKILL);
    errno = fault.error;
    return true;
}

bool IsTemporary(const char* path) {
    const Fault& fault = TheFault();
    return fault.armed && path && std::string_view(path).starts_with(fault.file + ".tmp.");
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool IsFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int OpenWith(const char* name, const char* path, int flags, va_list args) {
    using Open = int (*)(const char*, int, ...);
    static const Open real = Next<Open>(name);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    const int fd = real(path, flags, mode);
    if (TheFault().armed && path && TheFault().folder == path && (flags & O_DIRECTORY))
        Watch(fd, true);
    return fd;
}

}  // namespace

extern "C" {

int mkostemp(char* pattern, int flags) {
    using Make = int (*)(char*, int);
    static const Make real = Next<Make>("mkostemp");
    if (IsTemporary(pattern) && Hit("open"))
        return -1;
    const int fd = real(pattern, flags);
    if (IsTemporary(pattern))
        Watch(fd, true);
    return fd;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith("open64", path, flags, args);
    va_end(args);
    return fd;
}

int close(int fd) {
    using Close = int (*)(int);
    static const Close real = Next<Close>("close");
    Watch(fd, false);
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = Next<Write>("write");
    if (Watched(fd) && !IsFolder(fd) && Hit("write"))
        return -1;
    return real(fd, data, size);
}

int fsync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = Next<Sync>("fsync");
    if (Watched(fd) && Hit(IsFolder(fd) ? "folder-fsync" : "fsync"))
        return -1;
    return real(fd);
}

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = Next<Rename>("rename");
    if (IsTemporary(from) && Hit("rename"))
        return -1;
    return real(from, to);
}

}  // extern "C"
