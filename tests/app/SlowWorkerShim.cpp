// Preloaded into the game by the repeatable-run test: every thread the game starts, and every
// call that makes a file durable, is held back a while, the way a loaded machine or a slow
// disk holds them back. A run that repeats frame for frame must not notice.
//   FROSTING_SLOW_THREAD_MS  a new thread waits this long before it runs (default 0)
//   FROSTING_SLOW_FILE_MS    fsync, fdatasync and rename wait this long first (default 0)
// The waits vary call by call (one to three times the base), so that threads finish out of
// the order they were started in.
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

long Milliseconds(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? std::strtol(value, nullptr, 10) : 0;
}

std::atomic<long> calls{0};

void HoldBack(long baseMs) {
    if (baseMs <= 0)
        return;
    const long ms = baseMs * (1 + calls.fetch_add(1) % 3);
    timespec wait{ms / 1000, (ms % 1000) * 1'000'000};
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

struct Start {
    void* (*routine)(void*);
    void* argument;
};

void* RunLate(void* start) {
    const std::unique_ptr<Start> owned(static_cast<Start*>(start));
    HoldBack(Milliseconds("FROSTING_SLOW_THREAD_MS"));
    return owned->routine(owned->argument);
}

}  // namespace

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = Next<Create>("pthread_create");
    auto start = std::make_unique<Start>(Start{routine, argument});
    const int result = real(thread, attributes, &RunLate, start.get());
    if (result == 0)
        static_cast<void>(start.release());
    return result;
}

int fsync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = Next<Sync>("fsync");
    HoldBack(Milliseconds("FROSTING_SLOW_FILE_MS"));
    return real(fd);
}

int fdatasync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = Next<Sync>("fdatasync");
    HoldBack(Milliseconds("FROSTING_SLOW_FILE_MS"));
    return real(fd);
}

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = Next<Rename>("rename");
    HoldBack(Milliseconds("FROSTING_SLOW_FILE_MS"));
    return real(from, to);
}

}  // extern "C"
