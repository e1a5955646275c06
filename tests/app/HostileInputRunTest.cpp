// The game binary fed documents and files that once crashed or hung it: it must start, play
// and quit with one warning each time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// Differs from every exit code, which lies between 0 and 255, and from the -1 that RunGame returns
// for a failed start or a death by signal.
constexpr int HUNG = -2;

// Runs the game with its log going to `log`; a run still going after `patience` counts as
// hung (a FIFO once blocked the game for ever) and is killed.
int RunGame(std::vector<std::string> args, const std::filesystem::path& log,
            std::chrono::seconds patience = std::chrono::seconds(120)) {
    // By convention the first argument is the program itself.
    args.insert(args.begin(), FROSTING_BINARY);
    // These pointers lead into the strings of `args`, so `args` must not be changed between here
    // and the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is stderr. The log is emptied at each start, so when a test runs the game
    // several times on one path, its warnings are those of the last run.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, FROSTING_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child is still running, its pid once it has ended.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so that no dead process is left behind.
            waitpid(pid, &status, 0);
            return HUNG;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A crash ends the process by a signal and gives -1, so it can be mistaken neither for success
    // nor for the game's own exit code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts warning lines that hold the fragment. Tests compare the result with 1, so a warning
// repeated over and over fails just like one that never came.
std::size_t WarningsContaining(const std::filesystem::path& log, std::string_view fragment) {
    std::ifstream in(log);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.starts_with("warning: ") && line.find(fragment) != std::string::npos;
    return count;
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// A value the game would take, beside 100 000 levels of objects: the whole document goes.
std::string DeepObject(int depth) {
    // With depth 2 this gives {"games_for_interstitial":5,"a":{"a":{"a":1}}}: the outer object and
    // two inner ones, hence depth + 1 closing braces. The text is valid JSON, so only its depth
    // can be the reason to refuse it.
    std::string text = "{\"games_for_interstitial\":5,\"a\":";
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(static_cast<std::size_t>(depth) + 1, '}');
}

// Played with the defaults: the document changed nothing, and the level was won.
void ExpectDefaultsPlayed(const Testing::TempFolder& data) {
    const nlohmann::json state = ReadJson(data / "state.json");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["levels"].size(), 1u);
    // The default is 10 and DeepObject asks for 5, so a document taken over in part would show
    // here.
    EXPECT_EQ(state["config"]["GamesForInterstitial"], 10);
}

TEST(HostileInputRun, ADeepRemoteDocumentFromAFileIsRefusedAndTheDefaultsPlay) {
    Testing::TempFolder data;
    const auto remote = data / "remote.json";
    std::ofstream(remote) << DeepObject(100000);
    ASSERT_EQ(RunGame(Testing::OneLevelBotRun(data.Path(), remote.string()), data / "log.txt"), 0);
    EXPECT_EQ(WarningsContaining(data / "log.txt", "nested deeper than 64 levels"), 1u);
    ExpectDefaultsPlayed(data);
}

TEST(HostileInputRun, ADeepRemoteDocumentFromALocalServerIsRefusedAndTheDefaultsPlay) {
    Testing::TempFolder data;
    httplib::Server server;
    // The handler refers to this text from the server's thread, so it must stay alive until that
    // thread is joined.
    const std::string deep = DeepObject(100000);
    server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(deep, "application/json");
    });
    // Any free port will do. It is bound before the game starts, so its number can go into the
    // address.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // The code is kept and checked only after stop and join. An ASSERT that left the test earlier
    // would destroy a running std::thread, which ends the whole test program.
    const int code =
        RunGame(Testing::OneLevelBotRun(
                    data.Path(), "http://127.0.0.1:" + std::to_string(port) + "/config.json"),
                data / "log.txt");
    server.stop();
    serving.join();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(WarningsContaining(data / "log.txt", "nested deeper than 64 levels"), 1u);
    ExpectDefaultsPlayed(data);
}

TEST(HostileInputRun, SpecialAndHugeFilesAsTheRemoteDocumentAreRefused) {
    // `make` puts its file into the folder of the case and returns the path that is passed as the
    // remote document.
    struct Case {
        const char* what;
        std::function<std::string(const Testing::TempFolder&)> make;
        const char* warning;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const Testing::TempFolder& data) {
             const auto fifo = data / "remote.json";
             // Opening a FIFO for reading waits until someone opens it for writing, which nobody
             // does here. The game has to look at the kind of file before it opens it.
             mkfifo(fifo.c_str(), 0600);
             return fifo.string();
         },
         "is not a regular file"},
        {"a folder", [](const Testing::TempFolder& data) { return data.Path().string(); },
         "is not a regular file"},
        {"a device", [](const Testing::TempFolder&) { return std::string("/dev/zero"); },
         "is not a regular file"},
        {"200 MB",
         [](const Testing::TempFolder& data) {
             const auto big = data / "remote.json";
             std::ofstream(big) << "{}";
             // 200u << 20 is 209,715,200 bytes. The file is stretched to that size without writing
             // the data out.
             std::filesystem::resize_file(big, 200u << 20);
             return big.string();
         },
         "document too large"},
    };
    // Each case has its own folder, as two of them create a file of the same name.
    for (const Case& c : cases) {
        Testing::TempFolder data;
        const std::string remote = c.make(data);
        ASSERT_EQ(RunGame(Testing::OneLevelBotRun(data.Path(), remote), data / "log.txt"), 0)
            << c.what;
        EXPECT_EQ(WarningsContaining(data / "log.txt", c.warning), 1u) << c.what;
        ExpectDefaultsPlayed(data);
    }
}

TEST(HostileInputRun, AFifoAtTheSaveFileIsRefusedAndANewSaveReplacesIt) {
    Testing::TempFolder data;
    ASSERT_EQ(mkfifo((data / "save.dat").c_str(), 0600), 0);
    ASSERT_EQ(RunGame({"--headless", "--frames", "60", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", (data / "state.json").string()},
                      data / "log.txt"),
              0);
    EXPECT_EQ(WarningsContaining(data / "log.txt", "save.dat is not a regular file"), 1u);
    EXPECT_EQ(ReadJson(data / "state.json")["profile"]["record"]["level"], 1);
    // The FIFO must have been replaced by a real file; writing into it would have left it a FIFO.
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "save.dat"));
}

TEST(HostileInputRun, AnInputScriptThatIsNoFileFailsTheRunWithAWarning) {
    Testing::TempFolder data;
    ASSERT_EQ(mkfifo((data / "fifo.txt").c_str(), 0600), 0);
    // A folder, an endless device, a FIFO without a writer and a path where nothing exists must
    // all end alike: exit code 1 and one warning. A run that hung would return HUNG instead.
    for (const std::string& script :
         {data.Path().string(), std::string("/dev/zero"), (data / "fifo.txt").string(),
          (data / "missing.txt").string()}) {
        EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", data.Path().string(),
                           "--script", script},
                          data / "log.txt"),
                  1)
            << script;
        EXPECT_EQ(WarningsContaining(data / "log.txt", "cannot read the input script"), 1u)
            << script;
    }
}

// A record at the top of the range: a won level and its reward once wrapped it negative, and
// the next start "repaired" it to 0.
TEST(HostileInputRun, LevelAndCoinsAtTheTopOfTheRangeSurviveAWinAndARestart) {
    Testing::TempFolder data;
    Tavi::UserData record;
    // One more than INT_MAX does not fit an int, so both the next level and the added coins have
    // to stop at the top.
    record.level = INT_MAX;
    record.nCoins = INT_MAX;
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    const auto remote = data / "remote.json";
    std::ofstream(remote) << "{}";
    ASSERT_EQ(RunGame(Testing::OneLevelBotRun(data.Path(), remote.string()), data / "log.txt"), 0);
    const nlohmann::json played = ReadJson(data / "state.json");
    ASSERT_EQ(played["levels"].size(), 1u);
    EXPECT_EQ(played["profile"]["record"]["level"], INT_MAX);
    EXPECT_EQ(played["profile"]["record"]["nCoins"], INT_MAX);

    // A plain start without the bot: it only loads the save and dumps it, which shows whether the
    // stored values are accepted as they are.
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", (data / "state.json").string()},
                      data / "log.txt"),
              0);
    const nlohmann::json restarted = ReadJson(data / "state.json");
    EXPECT_EQ(restarted["profile"]["record"]["level"], INT_MAX);
    EXPECT_EQ(restarted["profile"]["record"]["nCoins"], INT_MAX);
    // The log was emptied for this second start, so this speaks of reading the save back and not
    // of the first run.
    EXPECT_EQ(WarningsContaining(data / "log.txt", "save file"), 0u);
}

TEST(HostileInputRun, ABrokenLevelIsPassedOverAndItsStandInIsNotPlayedTwice) {
    Testing::TempFolder data;
    const auto assets = data / "assets";
    std::filesystem::copy(FROSTING_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // The text breaks off after the colon, so the file exists but cannot be parsed.
    std::ofstream(assets / "Levels" / "FirstRing.json", std::ios::trunc) << "{\"broken\":";
    const auto remote = data / "remote.json";
    std::ofstream(remote) << "{}";
    // An option's value is the entry right after it, so the two lines below replace the values for
    // the levels and the frames and leave the rest of the list alone.
    std::vector<std::string> args = Testing::OneLevelBotRun(data.Path(), remote.string());
    *std::next(std::find(args.begin(), args.end(), "--levels")) = "2";
    *std::next(std::find(args.begin(), args.end(), "--frames")) = "1500";
    args.insert(args.end(), {"--assets", assets.string()});
    ASSERT_EQ(RunGame(args, data / "log.txt"), 0);
    const nlohmann::json state = ReadJson(data / "state.json");
    // The stand-ins are the second and third entries of the list, whatever they are named.
    std::ifstream list(assets / "LevelList.csv");
    std::string line;
    std::vector<std::string> names;
    // Takes what follows the first comma. In a line without one find gives npos, and npos + 1
    // wraps to 0, so the whole line is kept.
    while (std::getline(list, line))
        names.push_back(line.substr(line.find(',') + 1));
    // names[0] is the first line of the file and names[1] the first level, so reaching the third
    // level needs four lines.
    ASSERT_GE(names.size(), 4u);
    ASSERT_EQ(state["levels"].size(), 2u);
    // Level 1 cannot be loaded, so play begins with level 2 and its template names[2]. The next
    // win must lead on to level 3 and names[3], not to the same template again.
    EXPECT_EQ(state["levels"][0]["template"], names[2]);
    EXPECT_EQ(state["levels"][0]["level"], 2) << "the level reached is the one played";
    EXPECT_EQ(state["levels"][1]["template"], names[3]);
    EXPECT_EQ(state["levels"][1]["level"], 3);
}

}  // namespace
