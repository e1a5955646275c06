/*
 * Checks the background file writer: records for one file replace each other while they wait,
 * outcomes are kept per file, and destroying the writer finishes the queue. The first two tests
 * swap the disk for HeldWrite, which blocks the writer inside its first write so that the queue
 * can be filled in a known state. The others write real files into a temporary folder.
 */
#include "engine/platform/FileWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Engine::FileWriter;

// A write that records what it was given and holds the writer inside the first write until
// released, so that later records are handed over while it is busy.
class HeldWrite {
public:
    // The returned function captures this, so the HeldWrite has to outlive the writer; the tests
    // declare it first for that reason.
    FileWriter::WriteFunction Function() {
        return [this](const std::filesystem::path& path, std::string_view contents) {
            std::unique_lock lock(mutex_);
            writes_.push_back(path.filename().string() + "=" + std::string(contents));
            started_.notify_all();
            // Waiting gives up the mutex, so Writes, WaitForFirst and Release can run while the
            // write is held.
            released_.wait(lock, [this] { return open_; });
            return Engine::Files::WriteResult{!failing_, failing_ ? "disk full" : ""};
        };
    }
    void WaitForFirst() {
        std::unique_lock lock(mutex_);
        started_.wait(lock, [this] { return !writes_.empty(); });
    }
    // Stays in force: later writes pass without waiting, and with failing set they fail too.
    void Release(bool failing = false) {
        std::lock_guard lock(mutex_);
        failing_ = failing;
        open_ = true;
        released_.notify_all();
    }
    std::vector<std::string> Writes() {
        std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable released_;
    std::vector<std::string> writes_;
    bool open_ = false;
    bool failing_ = false;
};

TEST(FileWriterTest, LatestRecordWinsAndKeepsThePlaceOfTheOneItReplaced) {
    HeldWrite held;
    FileWriter writer(held.Function());
    writer.Submit("/x/save", "1");
    // Without this wait, "1" could still be in the queue and be replaced by "2".
    held.WaitForFirst();
    writer.Submit("/x/save", "2");
    writer.Submit("/x/journal", "a");
    writer.Submit("/x/save", "3");
    EXPECT_TRUE(writer.Busy());
    held.Release();
    writer.Drain();
    EXPECT_FALSE(writer.Busy());
    // While "1" is being written, "2" and then the journal are queued. "3" takes the place of "2",
    // ahead of the journal, so one record was replaced.
    EXPECT_EQ(held.Writes(), (std::vector<std::string>{"save=1", "save=3", "journal=a"}));
    EXPECT_EQ(writer.Replaced(), 1u);
}

TEST(FileWriterTest, OutcomeIsTheLastFinishedWriteOfThatFileTakenOnce) {
    HeldWrite held;
    FileWriter writer(held.Function());
    EXPECT_FALSE(writer.TakeOutcome("/x/save"));
    writer.Submit("/x/save", "1");
    held.WaitForFirst();
    held.Release(true);
    writer.Drain();
    // A later write of another file must not push out the outcome waiting for the first.
    writer.Submit("/x/other", "b");
    writer.Drain();
    const std::optional<FileWriter::Outcome> failed = writer.TakeOutcome("/x/save");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->ok);
    EXPECT_EQ(failed->error, "disk full");
    EXPECT_EQ(failed->written, 1u);
    EXPECT_FALSE(writer.TakeOutcome("/x/save")) << "taken once";
    EXPECT_TRUE(writer.TakeOutcome("/x/other"));
}

TEST(FileWriterTest, EveryRecordIsOnDiskWhenTheWriterGoes) {
    Testing::TempFolder temp;
    {
        FileWriter writer;
        for (int k = 0; k < 20; ++k) {
            writer.Submit(temp / "save.dat", "record " + std::to_string(k));
            writer.Submit(temp / ("other" + std::to_string(k % 3)), std::to_string(k));
        }
    }
    EXPECT_EQ(Engine::Files::ReadWholeFile(temp / "save.dat").contents, "record 19");
    // The last index from 0 to 19 for each remainder by 3: 18 gives 0, 19 gives 1 and 17 gives 2.
    EXPECT_EQ(Engine::Files::ReadWholeFile(temp / "other0").contents, "18");
    EXPECT_EQ(Engine::Files::ReadWholeFile(temp / "other1").contents, "19");
    EXPECT_EQ(Engine::Files::ReadWholeFile(temp / "other2").contents, "17");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        ++entries;
    EXPECT_EQ(entries, 4u) << "no temporary is left";
}

TEST(FileWriterTest, AFailedWriteSaysWhyAndTheOthersGoOn) {
    Testing::TempFolder temp;
    FileWriter writer;
    writer.Submit(temp / "save.dat", "old");
    // The writer does not create the missing folder, so this write fails while the one before it
    // succeeds.
    writer.Submit(temp / "missing" / "save.dat", "new");
    writer.Drain();
    const std::optional<FileWriter::Outcome> failed =
        writer.TakeOutcome(temp / "missing" / "save.dat");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->ok);
    EXPECT_NE(failed->error.find("missing"), std::string::npos) << failed->error;
    const std::optional<FileWriter::Outcome> written = writer.TakeOutcome(temp / "save.dat");
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->ok);
}

}  // namespace
