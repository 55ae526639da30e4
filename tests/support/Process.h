// Runs the real program as a child process for start-up and end-to-end tests.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/WaitUntil.h"

extern char** environ;

struct ChildResult {
    bool exited = false;  // false: it had to be killed
    int code = -1;
    std::string err;
};

// Waits for the end of a forked child, killing it after the limit; false when it had to
// be killed. status is the child's wait status.
inline bool WaitForForked(pid_t child, int& status) {
    const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return ended;
}

class Child {
  public:
    // env entries replace or add to the test's own environment; the names in
    // unset are taken out of it.
    Child(const std::filesystem::path& exe, const std::map<std::string, std::string>& env,
          const std::filesystem::path& errFile, const std::vector<std::string>& unset = {})
        : errFile_(errFile) {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            std::string kv(*e);
            size_t eq = kv.find('=');
            if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        all.erase("DISPLAY");
        all.erase("WAYLAND_DISPLAY");
        for (auto& [k, v] : env) all[k] = v;
        for (const std::string& k : unset) all.erase(k);
        std::vector<std::string> envStrings;
        for (auto& [k, v] : all) envStrings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        std::string exeStr = exe.string();
        char* argv[] = {exeStr.data(), nullptr};
        if (posix_spawn(&pid_, exeStr.c_str(), &fa, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Running() {
        if (pid_ <= 0 || done_) return false;
        int status;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            done_ = true;
            status_ = status;
            return false;
        }
        return true;
    }
    // Waits for the end; a child that hangs is killed after the limit.
    ChildResult Wait(int limitSeconds = 300) {
        ChildResult res;
        WaitUntil([this] { return !Running(); }, limitSeconds);
        if (!done_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            done_ = true;
        } else if (done_ && WIFEXITED(status_)) {
            res.exited = true;
            res.code = WEXITSTATUS(status_);
        }
        std::ifstream f(errFile_);
        res.err.assign(std::istreambuf_iterator<char>(f), {});
        return res;
    }
    pid_t pid() const { return pid_; }

  private:
    std::filesystem::path errFile_;
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = 0;
};
