/*
 * Reads whole regular files within a size limit and replaces files by writing a temporary one and
 * renaming it. Both reading entry points share OpenChecked, which opens first and then inspects
 * the open descriptor. A replacement goes through write, flush, close, rename and folder flush in
 * that order, and a failure before the rename takes effect removes the temporary file. Descriptors
 * belong to UniqueFd, so early returns close them.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/platform/DurableStorage.h"

namespace Engine::Files {
namespace {

// Owns one POSIX file descriptor.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    // Closes the descriptor held so far, then leaves the source at -1 so that only one object
    // closes the new one.
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // Closing again does nothing and reports success, so the destructor can follow an explicit
    // Close.
    bool Close() {
        if (fd < 0) {
            return true;
        }
        const bool closed = ::close(fd) == 0;
        // Forgotten even when close fails: Linux has released the number by then, and a second
        // close could hit a file opened since.
        fd = -1;
        return closed;
    }

private:
    int fd;
};

// Reads errno, so call it before anything else that may change it.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// One write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
// other 6. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads at most size bytes, so a file that grows after the check still stays within the caller's
// limit. If 10 bytes were expected and the file ends after 6, out holds 6 and the result is true.
bool ReadAll(int fd, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, out.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;  // the file shrank while we read it
        }
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    return true;
}

// The rename is durable only once the folder's entry is on disk too.
bool SyncFolder(const std::filesystem::path& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.IsOpen() && ::fsync(dir.Get()) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path, and open needs a name for the current folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

namespace {

// Opens path for reading and checks what it is; `size` is its length when the status is Ok.
ReadStatus OpenChecked(const std::filesystem::path& path, std::size_t maxBytes, UniqueFd& file,
                       std::size_t& size, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    file = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        error = ErrnoText("cannot open", path);
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    // Inspects the descriptor rather than the path, so the checks apply to the very file that will
    // be read even if the path is replaced meanwhile.
    if (::fstat(file.Get(), &info) != 0) {
        error = ErrnoText("cannot inspect", path);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        return ReadStatus::NotAFile;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(info.st_size) + " bytes, more than " +
                std::to_string(maxBytes);
        return ReadStatus::TooLarge;
    }
    size = static_cast<std::size_t>(info.st_size);
    return ReadStatus::Ok;
}

}  // namespace

ReadResult CheckFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    UniqueFd file(-1);
    std::size_t size = 0;
    result.status = OpenChecked(path, maxBytes, file, size, result.error);
    return result;
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result;
    UniqueFd file(-1);
    std::size_t size = 0;
    result.status = OpenChecked(path, maxBytes, file, size, result.error);
    if (result.status != ReadStatus::Ok)
        return result;
    if (!ReadAll(file.Get(), size, result.contents)) {
        result.status = ReadStatus::Failed;
        result.error = ErrnoText("cannot read", path);
        // Drops what was read before the error, so a failed result carries no partial contents.
        result.contents.clear();
    }
    return result;
}

namespace {

constexpr std::string_view TEMPORARY_INFIX = ".tmp.";

}  // namespace

WriteResult WriteAtomically(const std::filesystem::path& path, std::string_view contents) {
    // A unique temporary name keeps two writers from sharing one half-written file.
    std::string pattern = path.string() + std::string(TEMPORARY_INFIX) + "XXXXXX";
    // mkostemp writes the chosen name over the six X characters, so it needs a modifiable buffer
    // ending in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    UniqueFd temp(::mkostemp(name.data(), O_CLOEXEC));
    if (!temp.IsOpen()) {
        return {false, ErrnoText("cannot create a temporary file for", path)};
    }
    // The temporary file sits beside path, which keeps the rename within one folder, where it
    // replaces the old file in one step.
    const std::filesystem::path tempPath(name.data());
    auto fail = [&](std::string_view what) {
        // The message is built first because closing and unlinking may change errno.
        WriteResult result{false, ErrnoText(what, tempPath)};
        temp.Close();
        ::unlink(tempPath.c_str());
        return result;
    };
    if (!WriteAll(temp.Get(), contents)) {
        return fail("cannot write");
    }
    // Must come before the rename; otherwise a power loss could leave path naming a file whose
    // data never reached the disk.
    if (::fsync(temp.Get()) != 0) {
        return fail("cannot flush");
    }
    // Closed explicitly because close can still report a write error, and path is untouched at
    // this point.
    if (!temp.Close()) {
        return fail("cannot close");
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        return fail("cannot rename into place");
    }
    if (!SyncFolder(FolderOf(path))) {
        // The new content is in place; only its durability across power loss is in doubt.
        return {true, ErrnoText("cannot flush the folder of", path)};
    }
    DurableStorage::Persist();
    return {true, {}};
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& path) {
    // For a file named save.dat the prefix is save.dat.tmp. with 13 characters, so only names of
    // 19 characters match.
    const std::string prefix = path.filename().string() + std::string(TEMPORARY_INFIX);
    std::error_code error;
    std::filesystem::directory_iterator entries(FolderOf(path), error);
    std::size_t removed = 0;
    // A folder that cannot be opened gives an end iterator, so the loop is skipped and the result
    // is 0.
    for (const std::filesystem::directory_entry& entry :
         error ? std::filesystem::directory_iterator() : entries) {
        const std::string name = entry.path().filename().string();
        // Only what mkostemp made: a regular file with six more characters after the prefix.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) ||
            entry.symlink_status(error).type() != std::filesystem::file_type::regular) {
            continue;
        }
        removed += std::filesystem::remove(entry.path(), error) ? 1 : 0;
    }
    return removed;
}

}  // namespace Engine::Files
