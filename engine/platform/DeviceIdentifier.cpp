/*
 * Gives the installation a lasting UUID: a well-formed one on disk is returned as it is, otherwise
 * a new one is made and written. Both generators share one formatter and differ only in where
 * their 32-bit words come from. A seed set for the run must be in place before the first lookup to
 * have any effect on it, and never replaces a well-formed stored identifier.
 */
#include "engine/platform/DeviceIdentifier.h"

#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace Engine {

namespace {

constexpr std::size_t UUID_LENGTH = 36;
constexpr std::size_t MAX_FILE_BYTES = 256;
constexpr std::uint32_t DEVICE_STREAM = 0x64657669;

bool IsDashPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

std::string ReadStored(const std::filesystem::path& path) {
    Files::ReadResult read = Files::ReadWholeFile(path, MAX_FILE_BYTES);
    if (read.status == Files::ReadStatus::TooLarge)
        return "(too large)";  // reads as damaged
    // A missing file and a failed read both give empty text, which LoadOrCreate replaces without
    // the damage warning.
    std::string text = read.status == Files::ReadStatus::Ok ? std::move(read.contents) : "";
    // Drops the newline Store appends, which would make the text 37 characters and fail the length
    // check. The cast matters because isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool Store(const std::filesystem::path& path, const std::string& id) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return static_cast<bool>(Files::WriteAtomically(path, id + "\n"));
}

std::mutex runSeedMutex;
std::optional<std::uint64_t> runSeed;

std::optional<std::uint64_t> RunSeed() {
    std::lock_guard lock(runSeedMutex);
    return runSeed;
}

// Draws four words from next for the 16 bytes, then overwrites the six bits that the UUID format
// fixes.
template <class NextWord>
std::string FormatUuid(NextWord next) {
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = next();
        // Lowest byte first whatever the machine's byte order: 0x11223344 becomes 44 33 22 11, so
        // a seed gives the same text everywhere.
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    // Only the high half changes: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    // Only the top two bits change: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
        // IsDashPosition expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id.push_back('-');
        id.push_back(HEX[bytes[i] >> 4]);
        id.push_back(HEX[bytes[i] & 0x0f]);
    }
    return id;
}

}  // namespace

std::string DeviceIdentifier::Generate() {
    std::random_device entropy;
    return FormatUuid([&entropy] { return static_cast<std::uint32_t>(entropy()); });
}

std::string DeviceIdentifier::Generate(std::uint64_t seed) {
    // Its own stream, so that making an identifier leaves the game's random sequence alone.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           DEVICE_STREAM};
    std::mt19937 random(sequence);
    return FormatUuid([&random] { return static_cast<std::uint32_t>(random()); });
}

void DeviceIdentifier::SetRunSeed(std::optional<std::uint64_t> seed) {
    std::lock_guard lock(runSeedMutex);
    runSeed = seed;
}

// Checks length, dashes and lower-case hex digits only; the version and variant digits are not
// looked at.
bool DeviceIdentifier::IsWellFormed(std::string_view id) {
    if (id.size() != UUID_LENGTH)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        const bool ok = IsDashPosition(i) ? c == '-' : std::isxdigit(c) && !std::isupper(c);
        if (!ok)
            return false;
    }
    return true;
}

std::string DeviceIdentifier::Get() {
    return LoadOrCreate(DataFolder::Path());
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / FILE_NAME;
    std::string stored = ReadStored(file);
    if (IsWellFormed(stored))
        return stored;
    if (!stored.empty())
        Log::Warning("Device identifier file is damaged; making a new identifier");
    // An identifier that could not be stored still stays the same for the rest of the run.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::string> unstored;
    std::lock_guard lock(mutex);
    // Consulted only after the file gave nothing usable, so a well-formed file that turns up later
    // wins over the remembered identifier.
    if (auto it = unstored.find(file); it != unstored.end())
        return it->second;
    const std::optional<std::uint64_t> seed = RunSeed();
    std::string fresh = seed ? Generate(*seed) : Generate();
    if (!Store(file, fresh)) {
        Log::Warning("Could not store the device identifier in " + dataFolder.string());
        unstored[file] = fresh;
    }
    return fresh;
}

}  // namespace Engine
