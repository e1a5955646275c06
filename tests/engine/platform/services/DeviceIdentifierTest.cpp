/*
 * Checks the identifier that stands for one installation: its format, how it is stored in a folder
 * and read back, and what happens when the file is damaged or cannot be written. Most tests call
 * LoadOrCreate on a private temporary folder, and a second call shows whether the first result was
 * kept. The data folder path and the run seed are global settings, so the tests that set them also
 * reset them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceIdentifier.h"

namespace {

namespace fs = std::filesystem;
using Engine::DeviceIdentifier;

class DeviceIdentifierTest : public ::testing::Test {
protected:
    // The seed and the test name can be the same in another run, so leftovers are removed first.
    // The folder itself is not created, because the tests need to see LoadOrCreate make it.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("frosting-device-id-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(DeviceIdentifierTest, GeneratedIdentifiersAreVersion4UuidsAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = DeviceIdentifier::Generate();
        EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id)) << id;
        // In the 8-4-4-4-12 layout, index 14 is the first digit of the third group, which holds
        // the version, and index 19 is the first of the fourth, whose variant allows 8, 9, a or b.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(DeviceIdentifierTest, WellFormedChecksShapeAndCase) {
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed("0f8fad5b-d9cb-469f-a165-70867728950e"));
    // The cases with text are one digit short, in upper case, with the first dash one place late,
    // and with a last character that is not a hex digit.
    for (const char* bad :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0F8FAD5B-D9CB-469F-A165-70867728950E",
          "0f8fad5bd-9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g"})
        EXPECT_FALSE(DeviceIdentifier::IsWellFormed(bad)) << bad;
}

TEST_F(DeviceIdentifierTest, FirstRunCreatesTheFolderAndLaterRunsReadTheSameId) {
    const std::string first = DeviceIdentifier::LoadOrCreate(folder);
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(first));
    EXPECT_TRUE(fs::exists(folder / DeviceIdentifier::FILE_NAME));
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), first);
}

TEST_F(DeviceIdentifierTest, GetUsesTheDataFolder) {
    Engine::DataFolder::SetPath(folder);
    const std::string id = DeviceIdentifier::Get();
    // Reset before the checks, so the override lasts for just the one call under test.
    Engine::DataFolder::ResetPath();
    EXPECT_TRUE(fs::exists(folder / DeviceIdentifier::FILE_NAME));
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), id);
}

TEST_F(DeviceIdentifierTest, DamagedFileIsReplacedWithAWarning) {
    // Covers plain garbage, a right shape in the wrong case, and a file far longer than an
    // identifier.
    for (const std::string& damaged :
         {std::string("not an id"), std::string("0F8FAD5B-D9CB-469F-A165-70867728950E"),
          std::string(100000, 'a')}) {
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(folder / DeviceIdentifier::FILE_NAME) << damaged;
        Engine::LogCapture capture;
        const std::string id = DeviceIdentifier::LoadOrCreate(folder);
        EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id));
        EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "damaged"), 1u);
        // Reading again must give the replacement, which shows that it was written over the
        // damaged file.
        EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), id);
    }
}

TEST_F(DeviceIdentifierTest, TrailingNewLineOfAHandEditedFileIsAccepted) {
    fs::create_directories(folder);
    std::ofstream(folder / DeviceIdentifier::FILE_NAME)
        << "0f8fad5b-d9cb-469f-a165-70867728950e\r\n";
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), "0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST_F(DeviceIdentifierTest, UnwritableFolderStillGivesOneIdForTheRun) {
    fs::create_directories(folder.parent_path());
    // A plain file at the folder's path makes both creating the folder and writing inside it fail.
    std::ofstream(folder) << "a file where the folder should be";
    Engine::LogCapture capture;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder);
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id));
    EXPECT_GE(capture.CountContaining(Engine::LogLevel::Warning, "Could not store"), 1u);
    // Nothing could be stored, so the same answer has to come from memory.
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), id);
    fs::remove(folder);
}

// A fixed-frame-time run is repeated with its seed; the identifier it makes is part of it.
TEST_F(DeviceIdentifierTest, ADeterministicRunMakesTheIdentifierFromItsSeed) {
    const std::string seven = DeviceIdentifier::Generate(7);
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(seven)) << seven;
    EXPECT_EQ(seven[14], '4');
    EXPECT_EQ(DeviceIdentifier::Generate(7), seven);
    EXPECT_NE(DeviceIdentifier::Generate(8), seven);
    // This seed has the same 7 in its upper half. A generator that simply combined the two halves
    // with xor would give both seeds one identifier.
    EXPECT_NE(DeviceIdentifier::Generate(7ull << 32), seven);

    DeviceIdentifier::SetRunSeed(7);
    const std::string made = DeviceIdentifier::LoadOrCreate(folder);
    // The seed is cleared here so that the last call below, and later tests, get random
    // identifiers.
    DeviceIdentifier::SetRunSeed(std::nullopt);
    EXPECT_EQ(made, seven);
    // Without this the stored identifier would be read back and would equal the seeded one.
    fs::remove_all(folder);
    EXPECT_NE(DeviceIdentifier::LoadOrCreate(folder), seven);
}

}  // namespace
