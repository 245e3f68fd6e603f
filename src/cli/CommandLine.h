#pragma once
// What every subcommand of korvane-cli shares: its arguments, where it prints, and exit codes.
#include <ostream>
#include <string>
#include <vector>

namespace korvane::cli {

enum ExitCode { Success = 0, UsageError = 1, OutputFailed = 1, InputRefused = 2 };

struct Command {
    const char *name;
    const char *usage;   // one line: the arguments after the command's name
    int (*run)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
};

// Messages are written with CR LF line ends for the windows; a terminal wants LF.
std::string withLfLineEnds(const std::string &message);

} // namespace korvane::cli
