/*
 * Checks reading whole files, checking them without reading, and replacing them atomically. Reads
 * are tried on ordinary files and on paths that must be refused, and CheckFile has to agree with
 * ReadWholeFile on both status and error. The write tests look at the folder afterwards as well as
 * the result, since a temporary left behind would show up as an extra entry.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace {

using Engine::Files::ReadStatus;

// Writes without the code under test. The stream is a temporary, so the file is flushed and closed
// when the statement ends.
void WriteRaw(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Counts direct entries only; the empty braces stand for the end iterator.
std::size_t EntryCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class FilesTest : public ::testing::Test {
protected:
    Testing::TempFolder temp;
};

TEST_F(FilesTest, ReadsWholeFileWithAnyBytes) {
    // The explicit length keeps the string from ending at the first zero. The 16 characters and
    // the literal's own closing zero make 17 bytes.
    const std::string contents("line\0with zero\n\xff", 17);
    WriteRaw(temp / "a.bin", contents);
    const Engine::Files::ReadResult read = Engine::Files::ReadWholeFile(temp / "a.bin");
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.contents, contents);
    // The limit is inclusive: a file of exactly that size is accepted.
    EXPECT_EQ(Engine::Files::CheckFile(temp / "a.bin", contents.size()).status, ReadStatus::Ok);
}

TEST_F(FilesTest, ReadReportsWhyItFailed) {
    // One byte over the limit of 10 used below.
    WriteRaw(temp / "big", std::string(11, 'x'));
    std::filesystem::create_directory(temp / "folder");
    // A FIFO with no writer once blocked the open for ever.
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    // The link is followed, so what it points at decides the status.
    std::filesystem::create_symlink(temp / "fifo", temp / "link-to-fifo");
    struct Case {
        std::filesystem::path path;
        ReadStatus expected;
    };
    for (const Case& c :
         {Case{temp / "missing", ReadStatus::Missing}, Case{temp / "big", ReadStatus::TooLarge},
          Case{temp / "folder", ReadStatus::NotAFile}, Case{temp / "fifo", ReadStatus::NotAFile},
          Case{temp / "link-to-fifo", ReadStatus::NotAFile},
          Case{"/dev/zero", ReadStatus::NotAFile}, Case{"/dev/null", ReadStatus::NotAFile}}) {
        const Engine::Files::ReadResult read = Engine::Files::ReadWholeFile(c.path, 10);
        const std::string name = c.path.string();
        EXPECT_EQ(read.status, c.expected) << name;
        EXPECT_TRUE(read.contents.empty()) << name;
        EXPECT_NE(read.error.find(name), std::string::npos) << read.error;
        // The same checks for libraries that open files by name.
        const Engine::Files::ReadResult checked = Engine::Files::CheckFile(c.path, 10);
        EXPECT_EQ(checked.status, c.expected) << name;
        EXPECT_EQ(checked.error, read.error) << name;
    }
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesLeavingNoTemporary) {
    const std::filesystem::path file = temp / "save.dat";
    ASSERT_TRUE(Engine::Files::WriteAtomically(file, "first, and longer"));
    // Shorter than the first text, so a remainder of the old contents would be noticed.
    ASSERT_TRUE(Engine::Files::WriteAtomically(file, "second"));
    EXPECT_EQ(Engine::Files::ReadWholeFile(file).contents, "second");
    EXPECT_EQ(EntryCount(temp.Path()), 1u);
}

TEST_F(FilesTest, AtomicWriteEmptyContent) {
    const std::filesystem::path file = temp / "empty";
    WriteRaw(file, "old");
    // Empty contents are a valid write and must leave an empty file, neither the old text nor a
    // missing file.
    ASSERT_TRUE(Engine::Files::WriteAtomically(file, ""));
    const Engine::Files::ReadResult read = Engine::Files::ReadWholeFile(file);
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.contents, "");
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldStateAndNoTemporary) {
    // A non-empty folder in the way cannot be renamed over.
    std::filesystem::create_directories(temp / "save.dat" / "inside");
    const Engine::Files::WriteResult result =
        Engine::Files::WriteAtomically(temp / "save.dat", "new");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "save.dat" / "inside"));
    // Only save.dat itself may remain, so the temporary is removed on failure too.
    EXPECT_EQ(EntryCount(temp.Path()), 1u);

    // The parent folders are not created for the caller.
    EXPECT_FALSE(Engine::Files::WriteAtomically(temp / "no" / "such" / "folder", "x"));
}

}  // namespace
