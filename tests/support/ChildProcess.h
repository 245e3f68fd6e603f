#pragma once
// A program started by a test and left running beside it (a solver, korvane-cli --follow). It runs
// in a process group of its own, with standard output and error in files; the destructor stops
// what is still running of the group, so a failing test leaves no solver behind.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::test {

class ChildProcess {
public:
    // Starts argv[0] (searched in PATH) with the arguments, in `cwd` when not empty.
    ChildProcess(const std::vector<std::string> &argv, const std::filesystem::path &out,
                 const std::filesystem::path &err, const std::filesystem::path &cwd = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    // Waits for the end, at most `limit`; the exit code, or -1 when it did not end in time (then
    // the group is stopped) or ended by a signal.
    int wait(std::chrono::seconds limit);
    // Sends `signal` to the whole group.
    void signal(int signal);
    int exitCode() const { return exitCode_; }

private:
    void reap(int status);

    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

} // namespace korvane::test
