/*
 * Turns the encrypted save file into a profile and back, and keeps copies of files that were
 * damaged. Loading clears stale temporaries, reads the file, decrypts and parses it, and puts any
 * trouble into a warning instead of failing. When the result is unreadable or repaired, the
 * original goes into a small ring of bad copies before the caller gets the result and can save
 * over it. Saving encrypts the record first and touches the file only once that has succeeded.
 */
#include "game/economy/SaveFile.h"

#include <exception>

#include "engine/platform/Files.h"
#include "game/economy/Security.h"

namespace Tavi {
namespace {

std::string Join(const std::vector<std::string>& problems) {
    std::string joined;
    for (const std::string& problem : problems) {
        joined += joined.empty() ? problem : "; " + problem;
    }
    return joined;
}

SaveFile::Loaded Unreadable(std::string why) {
    return {std::nullopt, "save file unreadable, starting a fresh profile: " + std::move(why)};
}

// Failure to decrypt or to parse gives no data. Problems that still leave data count as a repair:
// the caller gets the profile together with a warning and the repaired flag, which makes Load keep
// the original.
SaveFile::Loaded DecodeUnchecked(std::string_view text, std::string_view passPhrase) {
    const Security::Decrypted decrypted = Security::Decrypt(text, passPhrase);
    if (!decrypted.text) {
        return Unreadable(decrypted.error);
    }
    ParsedUserData parsed = UserData::FromJson(*decrypted.text);
    if (!parsed.data) {
        return Unreadable(Join(parsed.problems));
    }
    if (decrypted.repairedEncoding) {
        // Put in front because the encoding was repaired before the parser saw the text, so later
        // problems may follow from it.
        parsed.problems.insert(parsed.problems.begin(), "bytes that are not UTF-8 were replaced");
    }
    SaveFile::Loaded loaded{std::move(parsed.data), {}};
    if (!parsed.problems.empty()) {
        loaded.warning = "save file repaired: " + Join(parsed.problems);
        loaded.repaired = true;
    }
    return loaded;
}

// Moves every kept copy one place down the ring; the oldest falls off.
void RotateBadCopies(const std::filesystem::path& path) {
    std::error_code ignored;
    // Works from the oldest place to the newest, so that no copy is overwritten before it has
    // moved: .bad.1 goes to .bad.2 first, then .bad to .bad.1, which leaves .bad free.
    for (int index = SaveFile::BAD_COPIES - 1; index > 0; --index) {
        const std::filesystem::path older = SaveFile::BadCopyPath(path, index - 1);
        if (std::filesystem::exists(older, ignored)) {
            std::filesystem::rename(older, SaveFile::BadCopyPath(path, index), ignored);
        }
    }
}

// The damaged file is what the player had; keep it where the next save cannot reach it. The
// same damage found again at the next start takes no second place in the ring.
std::string KeepBadCopy(const std::filesystem::path& path, const Engine::Files::ReadResult& file) {
    if (file.status == Engine::Files::ReadStatus::NotAFile) {
        return " (not a file, nothing kept)";  // a folder or FIFO has no bytes to keep
    }
    const std::filesystem::path copy = SaveFile::BadCopyPath(path, 0);
    if (file.status == Engine::Files::ReadStatus::Ok) {
        // Only the newest copy is compared, and this must happen before the rotation, which would
        // move it away.
        const Engine::Files::ReadResult kept =
            Engine::Files::ReadWholeFile(copy, file.contents.size());
        if (kept.status == Engine::Files::ReadStatus::Ok && kept.contents == file.contents) {
            return " (already kept as " + copy.string() + ")";
        }
    }
    RotateBadCopies(path);
    std::string error;
    if (file.status == Engine::Files::ReadStatus::Ok) {
        error = Engine::Files::WriteAtomically(copy, file.contents).error;
    } else {
        // Without contents in memory, for instance after a read error, the file is copied on disk
        // instead.
        std::error_code failure;
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                                   failure);
        error = failure ? failure.message() : std::string();
    }
    return error.empty() ? " (kept as " + copy.string() + ")"
                         : " (and it could not be kept: " + error + ")";
}

}  // namespace

// Turns exceptions from decryption or parsing into the same result as an unreadable file, so Load
// handles both alike.
SaveFile::Loaded SaveFile::Decode(std::string_view text, std::string_view passPhrase) {
    try {
        return DecodeUnchecked(text, passPhrase);
    } catch (const std::exception& error) {
        return Unreadable(error.what());
    }
}

std::filesystem::path SaveFile::BadCopyPath(const std::filesystem::path& path, int index) {
    std::filesystem::path copy = path;
    // Appending with += extends the file name itself, where /= would add a folder level: save.dat
    // becomes save.dat.bad, and index 2 gives save.dat.bad.2.
    copy += BAD_COPY_SUFFIX;
    if (index > 0) {
        copy += "." + std::to_string(index);
    }
    return copy;
}

SaveFile::Loaded SaveFile::Load(const std::filesystem::path& path, std::string_view passPhrase) {
    // Nothing writes the file while it is read (the profile waits for its writer first): a
    // temporary found here is from a save that died.
    Engine::Files::RemoveStaleTemporaries(path);
    Engine::Files::ReadResult file = Engine::Files::ReadWholeFile(path, MAX_FILE_BYTES);
    // A first start is told apart from damage here, and returning early skips the bad copy, as
    // there is nothing to keep.
    if (file.status == Engine::Files::ReadStatus::Missing) {
        return {std::nullopt, "no save file at " + path.string() + ", starting a fresh profile",
                true};
    }
    Loaded loaded = file.status == Engine::Files::ReadStatus::Ok ? Decode(file.contents, passPhrase)
                                                                 : Unreadable(file.error);
    if (!loaded.data || loaded.repaired) {
        // The outcome of keeping the copy is added to the warning, so a failure to keep it is
        // reported but does not stop the load.
        loaded.warning += KeepBadCopy(path, file);
    }
    return loaded;
}

// None covers both a failed encryption and an exception while serialising or encrypting.
std::optional<std::string> SaveFile::Encode(const UserData& data, std::string_view passPhrase) {
    try {
        return Security::Encrypt(data.ToJson(), passPhrase);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Engine::Files::WriteResult SaveFile::WriteRecord(const std::filesystem::path& path,
                                                 std::string_view record,
                                                 std::string_view passPhrase) {
    std::optional<std::string> text;
    try {
        text = Security::Encrypt(record, passPhrase);
    } catch (const std::exception&) {
        text.reset();
    }
    // Returning before the write leaves the previous save file as it was.
    if (!text) {
        return {false, "cannot encrypt the profile"};
    }
    return Engine::Files::WriteAtomically(path, *text);
}

// Serialises, encrypts and writes in one call on the calling thread; WriteRecord takes over after
// the serialising step.
std::string SaveFile::Store(const std::filesystem::path& path, const UserData& data,
                            std::string_view passPhrase) {
    const std::optional<std::string> text = Encode(data, passPhrase);
    if (!text) {
        return "cannot encrypt the profile; not saved";
    }
    const Engine::Files::WriteResult written = Engine::Files::WriteAtomically(path, *text);
    return written.ok ? std::string() : "cannot save the profile: " + written.error;
}

}  // namespace Tavi
