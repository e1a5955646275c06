/*
 * Exercises the save file from storing through loading, including damage, leftovers and killed
 * writers. Each test gets its own temporary folder, writes save.dat through Store, WriteRecord or
 * raw bytes, and then looks at what Load returns and what lies in the folder. Load's outcome shows
 * in two values: the record, which may be absent, and a warning, which is empty for a healthy
 * file. Damaged originals must survive as copies beside the save, whether or not a record could be
 * recovered from them.
 */
#include "game/economy/SaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "engine/platform/Files.h"
#include "game/economy/Base64.h"
#include "game/economy/Security.h"
#include "tests/support/TempFolder.h"

namespace {

using Tavi::SaveFile;
using Tavi::Security;
using Tavi::UserData;

constexpr const char* PASS = "Qiro5807";

// The constant salt and vector make equal input give equal text, so each damaged case is the same
// on every run. A failed encryption throws from value() and fails the test.
std::string Encrypted(const std::string& plain, const char* pass = PASS) {
    return Security::EncryptWith(plain, pass, Security::Entropy{1, 2, 3},
                                 Security::Entropy{4, 5, 6})
        .value();
}

// A valid save whose last plain byte no longer is PKCS#7 padding: in CBC, flipping a bit of the
// next-to-last cipher block flips the same bit of the last plain block.
std::string BadPadding() {
    std::vector<std::uint8_t> bytes = Tavi::Base64::Decode(Encrypted(UserData().ToJson())).value();
    // The byte 33 from the end is the last one of the next-to-last 32-byte block, so it lines up
    // with the last plain byte. That byte is a padding count of 1 to 32; with the top bit set it
    // becomes 129 to 160, out of range for a record of whatever length.
    bytes[bytes.size() - 33] ^= 0x80;
    return Tavi::Base64::Encode(bytes);
}

// GoogleTest builds a new fixture for each test, so no save or bad copy carries over from one test
// to another.
class SaveFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return temp / "save.dat"; }
    std::filesystem::path BadCopy() const { return temp / "save.dat.bad"; }
    // Replaces the former contents. The stream is a temporary that closes at the end of the
    // statement, so the bytes are in the file before Load opens it.
    void WriteRaw(const std::string& contents) const {
        std::ofstream(File(), std::ios::binary) << contents;
    }
    std::string Read(const std::filesystem::path& path) const {
        return Engine::Files::ReadWholeFile(path).contents;
    }
    Testing::TempFolder temp;
};

TEST_F(SaveFileTest, StoredRecordIsOneLineOfBase64AndLoadsBack) {
    UserData data;
    data.nCoins = 40;
    data.characterSkins = {"classic"};
    data.boxes.push_back({"BoxPink", true});
    // Store reports success as an empty string and failure as a message.
    ASSERT_EQ(SaveFile::Store(File(), data, PASS), "");
    const std::string text = Read(File());
    // The allowed set has no newline, so this also proves that the record is a single line.
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(Security::Decrypt(text, PASS).text, data.ToJson());

    const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
    EXPECT_EQ(loaded.data, data);
    EXPECT_EQ(loaded.warning, "");
}

// The writer thread encrypts the text the saving frame made: its file must be the one Store
// writes, apart from the fresh salt and vector.
TEST_F(SaveFileTest, RecordWrittenFromTextReadsAsTheStoredOne) {
    UserData data;
    data.nCoins = 77;
    data.level = 9;
    data.characterSkins = {"classic", "mint"};
    data.boxes.push_back({"BoxGold", false});
    const Engine::Files::WriteResult written = SaveFile::WriteRecord(File(), data.ToJson(), PASS);
    ASSERT_TRUE(written.ok) << written.error;
    // Compared after decryption, because the fresh salt and vector make the raw bytes differ
    // between two saves.
    EXPECT_EQ(Security::Decrypt(Read(File()), PASS).text, data.ToJson());
    const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
    EXPECT_EQ(loaded.data, data);
    EXPECT_EQ(loaded.warning, "");
}

TEST_F(SaveFileTest, RecordWrittenFromTextReportsAFailedReplace) {
    // A regular file cannot replace a directory, so putting one at the save path makes the last
    // step fail, even for a user whom file permissions would not stop.
    std::filesystem::create_directories(File() / "in the way");
    const Engine::Files::WriteResult written =
        SaveFile::WriteRecord(File(), UserData().ToJson(), PASS);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error, "");
    EXPECT_TRUE(std::filesystem::is_directory(File() / "in the way"));
}

// A first start has no save. That gives a warning but no bad copy, unlike a file that exists and
// cannot be read.
TEST_F(SaveFileTest, MissingFileGivesNoRecordAndKeepsNothing) {
    const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
    EXPECT_FALSE(loaded.data);
    EXPECT_FALSE(loaded.warning.empty());
    EXPECT_FALSE(std::filesystem::exists(BadCopy()));
}

TEST_F(SaveFileTest, UnreadableFilesGiveNoRecordAndAreKeptBeside) {
    const std::string valid = Encrypted(UserData().ToJson());
    // The cases fail at successive layers: Base64, length, padding, JSON syntax, JSON shape. The
    // header cut keeps 88 characters, which decode to 66 bytes: 64 of salt and vector and two
    // more, less than one cipher block. The binary case passes its length because the literal
    // starts with a zero byte and would otherwise end there.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"cut to the header", valid.substr(0, 88)},
        {"not Base64", "this is {not} base64!"},
        {"wrong pass phrase", Encrypted(UserData().ToJson(), "Other123")},
        {"bad padding", BadPadding()},
        {"not JSON", Encrypted("level=3")},
        {"JSON of the wrong shape", Encrypted(R"([{"level":3}])")},
        {"JSON without a known member", Encrypted(R"({"coins":3})")},
        {"plain JSON", UserData().ToJson()},
        {"binary", std::string("\0\x01\xff\xfe", 4)},
    };
    for (const auto& [what, contents] : cases) {
        WriteRaw(contents);
        const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
        EXPECT_FALSE(loaded.data) << what;
        // The word tells this outcome from a recovered record, whose warning says "repaired".
        EXPECT_NE(loaded.warning.find("unreadable"), std::string::npos)
            << what << ": " << loaded.warning;
        // Each round damages the file anew, so save.dat.bad must hold the newest contents and not
        // those of an earlier case.
        EXPECT_EQ(Read(BadCopy()), contents) << what;
        EXPECT_EQ(Read(File()), contents) << what << ": the file itself is left for the next save";
    }
}

TEST_F(SaveFileTest, OversizedFileIsUnreadableAndKept) {
    // One byte above the limit. The letter A belongs to the Base64 alphabet, so the characters
    // themselves are not what makes it unreadable.
    WriteRaw(std::string(SaveFile::MAX_FILE_BYTES + 1, 'A'));
    const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
    EXPECT_FALSE(loaded.data);
    // The size shows that the copy is complete and was not cut at the limit.
    EXPECT_EQ(std::filesystem::file_size(BadCopy()), SaveFile::MAX_FILE_BYTES + 1);
}

TEST_F(SaveFileTest, DamagedButReadableRecordsAreRepairedWithOneWarning) {
    struct Case {
        const char* what;
        std::string plain;
        std::function<bool(const UserData&)> check;
    };
    // Repair works member by member, so each check also looks at a healthy neighbour. A negative
    // level becomes 0, but a level of the wrong type becomes 1. An array with the wrong number of
    // flags is reset as a whole, not shortened. The byte ff turns into the three-byte UTF-8
    // replacement character.
    const Case cases[] = {
        {"negative level", R"({"nCoins":5,"level":-3})",
         [](const UserData& d) { return d.level == 0 && d.nCoins == 5; }},
        {"four tutorial flags", R"({"level":4,"tutorialActived":[true,true,true,true]})",
         [](const UserData& d) {
             return d.level == 4 && d.tutorialActived == decltype(d.tutorialActived){};
         }},
        {"not UTF-8", "{\"level\":9,\"characterSkin\":\"mi\xffnt\"}",
         [](const UserData& d) { return d.level == 9 && d.characterSkin == "mi\xEF\xBF\xBDnt"; }},
        {"wrong member type", R"({"level":"twelve","nCoins":8})",
         [](const UserData& d) { return d.level == 1 && d.nCoins == 8; }},
    };
    for (const Case& c : cases) {
        const std::string original = Encrypted(c.plain);
        WriteRaw(original);
        const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
        // Must be an ASSERT, since the next line dereferences the record.
        ASSERT_TRUE(loaded.data) << c.what << ": " << loaded.warning;
        EXPECT_TRUE(c.check(*loaded.data)) << c.what;
        EXPECT_NE(loaded.warning.find("repaired"), std::string::npos) << c.what;
        // The next save writes the repaired record over the original.
        EXPECT_EQ(Read(BadCopy()), original) << c.what;
    }
}

TEST_F(SaveFileTest, DamagedFilesAreKeptInARingOfThreeCopies) {
    // Repairable and unreadable damage are mixed because both share the same ring.
    const std::string damages[] = {
        Encrypted(R"({"level":"5","nCoins":1})"), "not a save", Encrypted(R"({"level":-2})"),
        Encrypted(R"({"nCoins":"7"})"),           "",
    };
    for (const std::string& damage : damages) {
        WriteRaw(damage);
        SaveFile::Load(File(), PASS);
        // Finding the same damage again at the next start moves nothing down the ring.
        SaveFile::Load(File(), PASS);
    }
    // Index 0 is the newest copy. After five different damages the last three remain, and the
    // first two have dropped out.
    EXPECT_EQ(Read(SaveFile::BadCopyPath(File(), 0)), damages[4]);
    EXPECT_EQ(Read(SaveFile::BadCopyPath(File(), 1)), damages[3]);
    EXPECT_EQ(Read(SaveFile::BadCopyPath(File(), 2)), damages[2]);
    EXPECT_FALSE(std::filesystem::exists(SaveFile::BadCopyPath(File(), 3)));
}

TEST_F(SaveFileTest, LoadingRemovesTheTemporariesOfKilledSavesOnly) {
    // A healthy save keeps Load from making a bad copy, so save.dat.bad below stays the file this
    // test wrote.
    ASSERT_EQ(SaveFile::Store(File(), UserData(), PASS), "");
    // A temporary is recognised by the save's own name, ".tmp." and exactly six characters.
    // "short" has five, and the name ending in .txt goes on after the six.
    const char* stale[] = {"save.dat.tmp.a1B2c3", "save.dat.tmp.XXXXXX"};
    const char* kept[] = {"save.dat.tmp.short", "other.dat.tmp.a1B2c3", "save.dat.bad",
                          "save.dat.tmp.a1B2c3.txt"};
    for (const char* name : stale)
        std::ofstream(temp / name) << "half a save";
    for (const char* name : kept)
        std::ofstream(temp / name) << "not ours";
    // "folder" has six letters and fits the pattern, so only its being a directory keeps it.
    std::filesystem::create_directory(temp / "save.dat.tmp.folder");

    EXPECT_TRUE(SaveFile::Load(File(), PASS).data);
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(temp / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(temp / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(temp / "save.dat.tmp.folder"));
}

TEST_F(SaveFileTest, StoreFailureIsReportedAndLeavesTheOldFile) {
    std::filesystem::create_directories(File() / "in the way");
    EXPECT_NE(SaveFile::Store(File(), UserData(), PASS), "");
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// A crash or power cut during a save must leave the old or the new record, never a broken one.
TEST_F(SaveFileTest, KilledWhileSavingAlwaysLeavesAReadableRecord) {
    UserData data;
    // The first round needs a record to fall back on if the child dies before its first save ends.
    ASSERT_EQ(SaveFile::Store(File(), data, PASS), "");
    std::mt19937 random(2024);
    int stored = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The child saves without pause until it is killed; the parent then compares the file with
        // the numbers the child sent through the pipe.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            UserData saving;
            // The long list makes each record bigger, which gives every save more bytes to encrypt
            // and write.
            saving.characterSkins.assign(40, "a character id of some length");
            for (int coins = stored + 1;; ++coins) {
                saving.nCoins = coins;
                // The number is sent only after Store has returned, so each one in the pipe stands
                // for a finished save.
                if (!SaveFile::Store(File(), saving, PASS).empty() ||
                    write(pipeFds[1], &coins, sizeof coins) != sizeof coins) {
                    // _exit skips destructors and GoogleTest's own shutdown, which would otherwise
                    // remove the parent's temporary folder.
                    _exit(1);
                }
            }
        }
        // While the parent held a write end, the read loop below would never see the end of the
        // pipe and would hang.
        close(pipeFds[1]);
        // A wait of 0 to 8 milliseconds moves the kill to a different point of the save in each
        // round.
        usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left through _exit(1) had a failed save or pipe write, so the round would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;
        int acknowledged = stored;
        // Numbers already in the pipe outlive the child. The loop keeps the last one, or the count
        // from the previous round if none arrived.
        for (int coins = 0; read(pipeFds[0], &coins, sizeof coins) == sizeof coins;) {
            acknowledged = coins;
        }
        close(pipeFds[0]);

        const SaveFile::Loaded loaded = SaveFile::Load(File(), PASS);
        ASSERT_TRUE(loaded.data) << "round " << round << ": " << loaded.warning;
        EXPECT_EQ(loaded.warning, "");
        EXPECT_GE(loaded.data->nCoins, acknowledged) << "round " << round;
        // The kill can fall between the end of Store and the write to the pipe. With 12 as the
        // last number read, the file may hold 12 or 13, but nothing else.
        EXPECT_LE(loaded.data->nCoins, acknowledged + 1) << "round " << round;
        // The next child counts on from what is really in the file, not from the last number
        // received.
        stored = loaded.data->nCoins;
        // Runs after Load, which clears the temporary a killed save may have left.
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                << "round " << round << " left " << entry.path();
    }
    // No round may have treated the save as damaged, so no copy was ever made.
    EXPECT_FALSE(std::filesystem::exists(BadCopy()));
}

}  // namespace
