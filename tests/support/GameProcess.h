#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace Testing {

// The game binary run as a child process, started at once so that several can run side by
// side; what it writes to stderr (its log) goes to `log` when one is given. `environment`
// entries ("NAME=value") are added to the test's own environment, replacing same names.
class GameProcess {
public:
    GameProcess(const std::string& binary, std::vector<std::string> args,
                const std::filesystem::path& log = {}, std::vector<std::string> environment = {}) {
        args.insert(args.begin(), binary);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view name(*entry, std::strcspn(*entry, "="));
            const bool replaced = std::any_of(
                environment.begin(), environment.end(), [name](const std::string& added) {
                    return added.size() > name.size() && added.starts_with(name) &&
                           added[name.size()] == '=';
                });
            if (!replaced)
                environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!log.empty())
            posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() { Wait(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// The exit code; -1 when the game did not start or did not exit normally (killed).
    int Wait() {
        if (pid != 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid = 0;
        }
        return exitCode;
    }

private:
    pid_t pid = 0;
    int exitCode = -1;
};

/// Arguments of a short run in which the perfect bot wins one level on a small surface at
/// coarse frames, reading `remoteConfig`, and dumps its state to `dataDir`/state.json.
inline std::vector<std::string> OneLevelBotRun(const std::filesystem::path& dataDir,
                                               const std::string& remoteConfig) {
    return {"--headless",
            "--fixed-dt",
            "0.2",
            "--width",
            "108",
            "--height",
            "192",
            "--seed",
            "7",
            "--data-dir",
            dataDir.string(),
            "--remote-config",
            remoteConfig,
            "--autoplay",
            "perfect",
            "--levels",
            "1",
            "--frames",
            "600",
            "--dump-state",
            (dataDir / "state.json").string()};
}

/// Arguments of a bot run in `mode` on a small surface at coarse frames that stops after
/// `levels` won levels or `frames` frames and dumps its state to `dataDir`/state.json.
inline std::vector<std::string> BotRun(const std::filesystem::path& dataDir,
                                       const std::string& mode, int levels, int frames) {
    return {"--headless",
            "--frames",
            std::to_string(frames),
            "--fixed-dt",
            "0.1",
            "--seed",
            "7",
            "--width",
            "108",
            "--height",
            "192",
            "--data-dir",
            dataDir.string(),
            "--autoplay",
            mode,
            "--levels",
            std::to_string(levels),
            "--dump-state",
            (dataDir / "state.json").string()};
}

}  // namespace Testing
