#pragma once
// Runs the built korvane-cli (KORVANE_CLI) through the shell in a chosen locale and collects its
// standard output, standard error and exit code.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace korvane::test {

struct CliResult {
    int exitCode = -1;
    std::string out, err;
};

inline std::string quoted(const std::string &text) { return "'" + text + "'"; }

// `args` are already quoted and may hold shell redirections; `cwd` empty keeps the test's folder.
// `before` is shell text run first in the same shell (`unset QT_FONT_DPI;`, `ulimit -f 1;`).
inline CliResult runCliIn(const std::string &cwd, const std::string &args,
                          const std::string &locale = "C", const std::string &before = {})
{
    TempDir scratch;
    const std::string errFile = (scratch.path() / "stderr").string();
    const std::string command = before +
                                (cwd.empty() ? std::string() : "cd " + quoted(cwd) + " && ") +
                                // No display: the command line never needs one, pictures included.
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=" +
                                locale + " LANG=" + locale + " '" KORVANE_CLI "' " +
                                args + " 2>" + quoted(errFile);
    CliResult result;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buf[4096];
    for (std::size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;)
        result.out.append(buf, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(errFile);
    return result;
}

inline CliResult runCli(const std::string &args, const std::string &locale = "C")
{
    return runCliIn({}, args, locale);
}

} // namespace korvane::test
