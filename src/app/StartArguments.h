#pragma once
// The program's command line, read before any window system is opened: a wrong argument prints
// the usage and ends the program even where no display exists. Qt's own options (-platform,
// -style, …) are passed through to Qt.
#include <iosfwd>
#include <string>
#include <vector>

namespace korvane::app {

struct StartArguments {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string path;        // FILE.csv or FOLDER, as given (empty: none)
    std::string caseFolder;  // --case DIR, as given (empty: none)
    std::string refusal;     // why the arguments were refused
};

StartArguments readStartArguments(const std::vector<std::string> &args);

void printUsage(std::ostream &to);

} // namespace korvane::app
