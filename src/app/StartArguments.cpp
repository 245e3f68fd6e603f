/*
 * Reads the program's arguments in two passes. The first looks only for --version and --help,
 * which win wherever they stand, even after a wrong argument. The second takes at most one path
 * and one --case folder, steps over Qt's own options and refuses anything else with a reason.
 * printUsage writes the usage text.
 */
#include "app/StartArguments.h"

#include <array>
#include <ostream>
#include <string_view>

namespace korvane::app {
namespace {

// Options QApplication takes out of the command line itself; those of the first list take the
// next argument as their value.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger", "-style",
    "-stylesheet", "-session", "-display", "-name", "-title", "-geometry", "-qwindowgeometry",
    "-qwindowtitle"};
constexpr std::array<std::string_view, 7> kQtFlags = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-testability", "-qwindowicon"};

// A leading "--" loses one dash before the comparison, so "--platform" matches "-platform" just as
// "-platform" does.
bool oneOf(std::string_view arg, auto list)
{
    if (arg.starts_with("--"))
        arg.remove_prefix(1);
    for (std::string_view option : list)
        if (arg == option)
            return true;
    return false;
}

} // namespace

StartArguments readStartArguments(const std::vector<std::string> &args)
{
    StartArguments r;
    // Sets the action and reason and returns a copy of r, so a branch can end with `return
    // refuse(...)`.
    const auto refuse = [&r](std::string why) {
        r.action = StartArguments::Action::Refuse;
        r.refusal = std::move(why);
        return r;
    };
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        if (a == "--version")
            return r.action = StartArguments::Action::Version, r;
        if (a == "--help" || a == "-h")
            return r.action = StartArguments::Action::Help, r;
    }
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        if (a == "--case") {
            // "--case" as the last argument, or followed by an empty string, has no folder.
            if (k + 1 == args.size() || args[k + 1].empty())
                return refuse("--case needs a folder");
            if (!r.caseFolder.empty())
                return refuse("--case is given twice");
            r.caseFolder = args[++k];
        } else if (oneOf(a, kQtOptionsWithValue)) {
            // Skips the value as well, so it is not taken for the path.
            ++k;  // Qt reads it (and its value)
        } else if (oneOf(a, kQtFlags)) {
            // Qt reads it
        } else if (a.size() > 1 && a[0] == '-') {
            // Only arguments longer than one character count as options: a lone "-" falls through
            // and is taken as the path.
            return refuse("unknown option '" + a + "'");
        } else if (!r.path.empty()) {
            // A second path is refused rather than replacing the first.
            return refuse("unexpected argument '" + a + "'");
        } else {
            r.path = a;
        }
    }
    return r;
}

void printUsage(std::ostream &to)
{
    to << "usage: korvane [FILE.csv | FOLDER] [--case DIR]\n"
          "  FILE.csv    shows the y+ histogram of the file\n"
          "  FOLDER      opens the file browser in the folder; an OpenFOAM case folder also\n"
          "              shows the y+ histogram of its latest yPlus field\n"
          "  --case DIR  follows the OpenFOAM case DIR (or its postProcessing folder) at once\n"
          "  --version   prints the version\n"
          "  --help      prints this text\n"
          "Without an argument the file browser shows the folder of the last run; an installed\n"
          "korvane started in a folder other than the home folder shows that folder.\n";
}

} // namespace korvane::app
