/*
 * Checks the typed key-value store: defaults, type changes, deletion, and what remains on disk
 * after a restart or a killed process. Apart from the fallback and shared store tests, each opens
 * prefs.db in its own temporary folder, and opening the same path again stands in for a restart.
 * The shared store instead follows DataFolder, which is global and so is reset at the end.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return temp / "prefs.db"; }
    Testing::TempFolder temp;
};

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
    KeyValueStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("PlayCount"));
    EXPECT_EQ(store.GetInt("PlayCount"), 0);
    EXPECT_EQ(store.GetInt("PlayCount", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("name", "none"), "none");
}

TEST_F(KeyValueStoreTest, EachTypeReadsBackOnlyAsItself) {
    KeyValueStore store(File());
    store.SetInt("int", -42);
    store.SetFloat("float", 0.1f);
    store.SetString("string", "crème brûlée");
    EXPECT_EQ(store.GetInt("int", 1), -42);
    // Compared exactly: 0.1 has no exact binary form, so any loss in storage would show.
    EXPECT_EQ(store.GetFloat("float", 1.0f), 0.1f);
    EXPECT_EQ(store.GetString("string", "x"), "crème brûlée");

    // A key read as another type than it holds gives the default.
    EXPECT_EQ(store.GetInt("float", 9), 9);
    EXPECT_EQ(store.GetInt("string", 9), 9);
    EXPECT_EQ(store.GetFloat("int", 9.0f), 9.0f);
    EXPECT_EQ(store.GetFloat("string", 9.0f), 9.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetString("float", "d"), "d");
}

TEST_F(KeyValueStoreTest, OverwriteChangesTypeAndEmptyValuesAreValues) {
    KeyValueStore store(File());
    store.SetInt("key", 1);
    store.SetString("key", "");
    EXPECT_TRUE(store.HasKey("key"));
    EXPECT_EQ(store.GetString("key", "default"), "");
    // The key now holds a string, so the old integer is gone and the default comes back.
    EXPECT_EQ(store.GetInt("key", 5), 5);
    // The empty string is a key like others.
    store.SetInt("", 3);
    EXPECT_EQ(store.GetInt(""), 3);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    KeyValueStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting an unknown key does nothing.
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    {
        KeyValueStore store(File());
        store.SetInt("KeyCollected12", 1);
        store.SetFloat("f", 2.5f);
        store.SetString("s", "kept");
        store.SetInt("gone", 1);
        // The deletion has to reach the file as well, or the key would return on reopening.
        store.DeleteKey("gone");
    }
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetInt("KeyCollected12"), 1);
    EXPECT_EQ(reopened.GetFloat("f"), 2.5f);
    EXPECT_EQ(reopened.GetString("s"), "kept");
    EXPECT_FALSE(reopened.HasKey("gone"));
}

// Each round forks a child that counts upwards in the store and reports each number through a pipe
// once both writes are done. The parent kills it after up to 30 ms and compares the file with the
// last number reported. All rounds share one file, so each also starts from what a killed process
// left.
TEST_F(KeyValueStoreTest, EveryAcknowledgedWriteSurvivesAKilledProcess) {
    std::mt19937 random(12345);
    int previous = 0;
    int previousText = 0;
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            KeyValueStore store(File());
            for (int i = store.GetInt("counter") + 1;; ++i) {
                store.SetInt("counter", i);
                store.SetString("text", std::to_string(i));
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) {
                    // Leaves without running the exit handlers and destructors inherited from the
                    // test process.
                    _exit(1);
                }
            }
        }
        // As long as the parent held a write end, the read loop below would never see the end of
        // the pipe.
        close(pipeFds[1]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        kill(child, SIGKILL);
        // Waits until the child is really gone before the file is opened again.
        waitpid(child, nullptr, 0);
        // The child may be killed before it reports anything; the value of the last round must
        // still hold then.
        int acknowledged = previous;
        int textAcknowledged = previousText;  // an acknowledged value had both writes done
        // Reports sent before the kill stay in the pipe, so the last one read is the newest.
        for (int value = 0; read(pipeFds[0], &value, sizeof value) == sizeof value;) {
            acknowledged = value;
            textAcknowledged = value;
        }
        close(pipeFds[0]);

        // Closed at the end of each round, so no open store is carried across the next fork.
        KeyValueStore store(File());
        const int counter = store.GetInt("counter", 0);
        EXPECT_GE(counter, acknowledged) << "round " << round;
        // After reporting 7 the child may have stored 8 and died before reporting it, but it
        // cannot have reached 9.
        EXPECT_LE(counter, acknowledged + 1) << "round " << round;
        // The text follows the counter; a writer killed between the two writes, and the next
        // one killed right after its first, can leave it behind by more than one.
        const int text = std::stoi(store.GetString("text", "0"));
        EXPECT_GE(text, textAcknowledged) << "round " << round;
        EXPECT_LE(text, counter) << "round " << round;
        previous = counter;
        // Example of a growing gap: killed with counter 5 and text 4, the next child starts at 6
        // and dies after storing the counter, which leaves the text two behind.
        previousText = text;
    }
}

TEST_F(KeyValueStoreTest, UnopenableFileFallsBackToMemory) {
    std::filesystem::create_directory(temp / "a folder");
    // Has to exist before the store, whose constructor logs the warning.
    Engine::LogCapture log;
    KeyValueStore store(temp / "a folder");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    store.SetInt("PlayCount", 3);
    EXPECT_EQ(store.GetInt("PlayCount"), 3);
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsTheDataFolder) {
    Engine::DataFolder::SetPath(temp / "one");
    KeyValueStore::Shared().SetInt("PlayCount", 4);
    EXPECT_TRUE(std::filesystem::exists(temp / "one" / KeyValueStore::SHARED_FILE_NAME));
    Engine::DataFolder::SetPath(temp / "two");
    // Shared looks at the data folder again on each call, so moving the folder switches stores,
    // and moving back finds the old values.
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("PlayCount"));
    Engine::DataFolder::SetPath(temp / "one");
    EXPECT_EQ(KeyValueStore::Shared().GetInt("PlayCount"), 4);
    Engine::DataFolder::ResetPath();
}

}  // namespace
