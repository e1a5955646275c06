/*
 * Stores linked GL programs as files, one for each pair of vertex and fragment sources, and links
 * them again from the driver's binary. Load and Store both start with Ready, which on its first
 * call asks GL about binary support and completes the driver's name. Store writes the fields in
 * the order in which Parse takes them, so the two must change together. Load gives an empty object
 * when the file is missing, damaged, from another driver or refused; the program must then be
 * compiled, and a Store replaces the file.
 */
#include "engine/render/ProgramCache.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {
// A change to the file's layout needs a new value here, so that Parse turns away files in the old
// one.
constexpr char MAGIC[8] = {'F', 'R', 'P', 'R', 'O', 'G', '1', '\n'};
constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

// Built on first use and null until SetCurrent is called.
std::unique_ptr<ProgramCache>& CurrentCache() {
    static std::unique_ptr<ProgramCache> cache;
    return cache;
}

/// FNV-1a over the parts, each followed by a separator so that moving text between them
/// changes the result.
std::uint64_t Hash(std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::string_view part : parts) {
        for (unsigned char c : part)
            hash = (hash ^ c) * 1099511628211ull;
        // Without this step {"ab", "c"} and {"a", "bc"} would feed in the same bytes and share a
        // hash.
        hash = (hash ^ 0xFFu) * 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the closing zero. Short values are padded, so 255 ends in ff after
    // fourteen zeros and file names keep one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

/// Reads fixed-size values off the front of the file, failing once it runs out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    std::optional<T> Take() {
        if (bytes_.size() < sizeof(T))
            return std::nullopt;
        T value;
        // Copied rather than cast, because a value that follows the driver's name can start at any
        // address. T must be trivially copyable.
        std::memcpy(&value, bytes_.data(), sizeof(T));
        bytes_.remove_prefix(sizeof(T));
        return value;
    }
    std::optional<std::string_view> Take(std::size_t size) {
        if (bytes_.size() < size)
            return std::nullopt;
        const std::string_view part = bytes_.substr(0, size);
        bytes_.remove_prefix(size);
        return part;
    }
    std::size_t Left() const { return bytes_.size(); }

private:
    std::string_view bytes_;
};

// Writes the value's bytes in the machine's own order, which is how Reader::Take gets them back.
template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The views point into the text given to Parse, so an Entry must not outlive it; Load keeps the
// file's contents until it is done.
struct Entry {
    std::string_view driver;
    std::uint64_t sourceHash = 0;
    GLenum format = 0;
    std::string_view binary;
};

/// The parts of a cache file; empty with `why` set when it is damaged.
std::optional<Entry> Parse(std::string_view bytes, std::string& why) {
    Reader reader(bytes);
    Entry entry;
    // The fields are taken first and judged afterwards. A Take that fails removes nothing, so
    // later ones may pick up the wrong bytes, but one empty field is enough for the file to be
    // refused below.
    const auto magic = reader.Take(sizeof MAGIC);
    const auto driverSize = reader.Take<std::uint32_t>();
    const auto driver = driverSize ? reader.Take(*driverSize) : std::nullopt;
    const auto sourceHash = reader.Take<std::uint64_t>();
    const auto format = reader.Take<std::uint32_t>();
    const auto size = reader.Take<std::uint32_t>();
    const auto binaryHash = reader.Take<std::uint64_t>();
    if (!magic || std::memcmp(magic->data(), MAGIC, sizeof MAGIC) != 0) {
        why = "not a program file";
        return std::nullopt;
    }
    // The rest must be exactly the binary: a shorter rest means a cut-off file, a longer one stray
    // bytes. This also guarantees that the Take of the binary succeeds.
    if (!driver || !sourceHash || !format || !size || !binaryHash || reader.Left() != *size) {
        why = "cut off or padded";
        return std::nullopt;
    }
    entry.binary = *reader.Take(*size);
    if (Hash({entry.binary}) != *binaryHash) {
        why = "its binary does not match its checksum";
        return std::nullopt;
    }
    entry.driver = *driver;
    entry.sourceHash = *sourceHash;
    entry.format = *format;
    return entry;
}

/// Replaces the file through a temporary beside it. Not flushed to disk: a file cut off by a
/// crash fails its checks and the program is compiled again.
bool WriteFile(const std::filesystem::path& path, const std::string& contents) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. If the file cannot be opened, the
        // write fails too and the check catches both.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!file)
            return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}
}  // namespace

// Asks GL nothing, so a cache can be made before there is a context; the first Load or Store needs
// one.
ProgramCache::ProgramCache(std::filesystem::path folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {}

ProgramCache* ProgramCache::Current() {
    return CurrentCache().get();
}

// The previous cache is destroyed here, so pointers from an earlier Current() must not be used
// afterwards.
void ProgramCache::SetCurrent(std::unique_ptr<ProgramCache> cache) {
    CurrentCache() = std::move(cache);
}

bool ProgramCache::Ready() {
    if (!checked_) {
        checked_ = true;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        supported_ = formats > 0 && !folder_.empty();
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            // The vendor comes first in the list, so the name is tested before anything is added
            // to it: a caller's name ends the loop at once, while an empty one collects the three
            // strings.
            if (!driver_.empty() && name == GL_VENDOR)
                break;  // named by the caller
            const auto* text = reinterpret_cast<const char*>(glGetString(name));
            driver_ += text ? text : "?";
            driver_ += '\n';
        }
    }
    return supported_;
}

// The driver is not part of the name, so a program stored under a new driver overwrites the old
// driver's file.
std::filesystem::path ProgramCache::FileFor(std::string_view vertex,
                                            std::string_view fragment) const {
    return folder_ / (Hex(Hash({vertex, fragment})) + ".program");
}

GlObject ProgramCache::Load(std::string_view vertex, std::string_view fragment) {
    // Counted in advance so that each early return below is a miss; success takes it back.
    ++misses_;  // until the kept binary links
    if (!Ready())
        return {};
    const std::filesystem::path path = FileFor(vertex, fragment);
    const Files::ReadResult file = Files::ReadWholeFile(path, MAX_FILE_BYTES);
    if (file.status == Files::ReadStatus::Missing)
        return {};
    std::string why;
    std::optional<Entry> entry;
    if (file.status != Files::ReadStatus::Ok)
        why = file.error;
    else
        entry = Parse(file.contents, why);
    // The file's name comes from the same hash, so a difference means that the file was renamed or
    // copied from another program's.
    if (entry && entry->sourceHash != Hash({vertex, fragment}))
        why = "it was built from other sources";
    if (!why.empty()) {
        Log::Warning("ProgramCache: " + path.string() + " is damaged (" + why +
                     "); compiling the program again");
        return {};
    }
    if (entry->driver != driver_)
        return {};  // another driver built it: compiled again and replaced
    GlObject program = GlObject::Create(GlKind::Program);
    glProgramBinary(program.Id(), entry->format, entry->binary.data(),
                    static_cast<GLsizei>(entry->binary.size()));
    // A driver may turn down a binary even when its name matches, and the link status is where
    // that shows.
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::Warning("ProgramCache: the driver refused " + path.string() +
                     "; compiling the program again");
        return {};
    }
    --misses_;
    ++hits_;
    return program;
}

void ProgramCache::Store(std::string_view vertex, std::string_view fragment,
                         std::uint32_t program) {
    if (!Ready())
        return;
    GLint size = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0)
        return;
    std::vector<char> binary(static_cast<std::size_t>(size));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, size, &written, &format, binary.data());
    if (written <= 0)
        return;
    // The driver may write fewer bytes than it announced, so only the written part is hashed and
    // kept.
    const std::string_view bytes(binary.data(), static_cast<std::size_t>(written));
    std::string contents(MAGIC, sizeof MAGIC);
    Put(contents, static_cast<std::uint32_t>(driver_.size()));
    contents += driver_;
    Put(contents, Hash({vertex, fragment}));
    Put(contents, static_cast<std::uint32_t>(format));
    Put(contents, static_cast<std::uint32_t>(bytes.size()));
    Put(contents, Hash({bytes}));
    contents += bytes;
    if (!WriteFile(FileFor(vertex, fragment), contents))
        Log::Warning("ProgramCache: cannot write " + FileFor(vertex, fragment).string());
}

}  // namespace Engine
