/*
 * Starts a command with posix_spawnp in a new process group whose id is the child's pid. Standard
 * input comes from /dev/null, and standard output and error are truncated into the given files.
 * When a folder is given, the command is wrapped in /bin/sh. running() polls with a non-blocking
 * waitpid, and reap() records the end, so later calls stop asking. wait() polls every 50 ms and
 * sends SIGTERM to the group once the limit passes. The destructor escalates from SIGTERM to
 * SIGKILL, then signals the group once more.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// Passed to the child, so it inherits the test's environment.
extern char **environ;

namespace korvane::test {

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const std::filesystem::path &out,
                           const std::filesystem::path &err, const std::filesystem::path &cwd)
{
    // These pointers point into the caller's argv strings, which stay alive for the whole
    // constructor.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    // posix_spawn has no portable "change folder" action before glibc 2.29's addchdir_np: the
    // command runs through `cd DIR && exec` when a folder is asked for.
    std::vector<std::string> shell;
    if (!cwd.empty()) {
        // With sh -c, "$0" takes the folder and "$@" takes the rest, so argv runs without
        // re-quoting; exec makes the program take over the shell's pid.
        shell = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", cwd.string()};
        shell.insert(shell.end(), argv.begin(), argv.end());
        // The old pointers are dropped and rebuilt from `shell`, which lives until the constructor
        // ends.
        args.clear();
        for (const std::string &a : shell)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A process group of 0 makes the group id equal the child's pid, which is what ::kill(-pid_,
    // …) relies on.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    // On failure pid_ stays -1: started() is false and every other method returns early.
    if (posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ) == 0)
        pid_ = pid;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    if (pid_ <= 0)
        return;
    if (!ended_) {
        signal(SIGTERM);
        // wait() also returns -1 when the child ended by a signal, hence the extra ended_ check.
        if (wait(std::chrono::seconds(10)) == -1 && !ended_) {
            signal(SIGKILL);
            int status = 0;
            // A blocking waitpid after SIGKILL collects the child.
            if (waitpid(pid_, &status, 0) == pid_)
                reap(status);
        }
    }
    // Children of the program (the solver under the script) may outlive it.
    ::kill(-pid_, SIGTERM);
}

void ChildProcess::reap(int status)
{
    ended_ = true;
    // A child ended by a signal gets -1, the same value as a timeout.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::running()
{
    if (pid_ <= 0 || ended_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        reap(status);
    return !ended_;
}

int ChildProcess::wait(std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running()) {
        // For example, a limit of 10 s allows about 200 polls of 50 ms before SIGTERM is sent.
        if (std::chrono::steady_clock::now() > end) {
            signal(SIGTERM);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exitCode_;
}

void ChildProcess::signal(int signal)
{
    if (pid_ > 0)
        ::kill(-pid_, signal);
}

} // namespace korvane::test
