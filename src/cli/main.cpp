// korvane-cli: the computations of Korvane without a window. Each subcommand lives in its own
// file and is listed here.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/DataCommand.h"
#include "cli/LayersCommand.h"
#include "cli/StabilityCommand.h"
#include "cli/YPlusCommand.h"
#include "ui/QtLocale.h"

namespace {

using korvane::cli::Command;

const Command *const kCommands[] = {&korvane::cli::kYPlusCommand,
                                     &korvane::cli::kLayersCommand,
                                     &korvane::cli::kStabilityCommand,
                                     &korvane::cli::kDataCommand};

void printUsage(std::ostream &to)
{
    to << "usage:\n";
    to << "  korvane-cli --version | --help\n";
    for (const Command *command : kCommands)
        to << "  korvane-cli " << command->name << ' ' << command->usage << '\n';
    to << "Numbers are read and shown with the separators of the user's locale "
          "(LC_ALL, LC_NUMERIC, LANG).\n";
}

// A command whose output could not be written (a full disk, /dev/full) has not succeeded,
// whatever it computed. A reader that went away (`| head -1`) ends the program as usual.
int checkedOutput(int code)
{
    errno = 0;
    std::cout.flush();
    if (std::cout)
        return code;
    if (errno == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    const int err = errno;
    std::cerr << "korvane-cli: could not write the output"
              << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << '\n';
    return korvane::cli::OutputFailed;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::ui::useSystemLocaleSeparators();
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        printUsage(std::cout);
        return checkedOutput(korvane::cli::Success);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "korvane-cli " KORVANE_VERSION "\n";
        return checkedOutput(korvane::cli::Success);
    }
    if (argc >= 2) {
        for (const Command *command : kCommands) {
            if (command->name == std::string(argv[1])) {
                std::vector<std::string> args(argv + 2, argv + argc);
                int code = command->run(args, std::cout, std::cerr);
                if (code == korvane::cli::UsageError)
                    printUsage(std::cerr);
                return checkedOutput(code);
            }
        }
        std::cerr << "unknown command '" << argv[1] << "'\n";
    }
    printUsage(std::cerr);
    return korvane::cli::UsageError;
}
