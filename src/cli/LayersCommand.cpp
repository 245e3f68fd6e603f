#include "cli/LayersCommand.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "common/NumberRead.h"
#include "meshlog/MeshLogAnalysis.h"

namespace korvane::cli {

namespace {

using namespace korvane::meshlog;

int refuse(std::ostream &err, std::string_view message)
{
    err << withLfLineEnds(std::string(message)) << '\n';
    return InputRefused;
}

// The log as it is, bytes and line ends untouched; nullopt (and the reason) when unreadable.
std::optional<std::string> readAll(const std::string &file, std::istream &in, std::string &reason)
{
    std::ostringstream text;
    if (file == "-") {
        text << in.rdbuf();
        return text.str();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        reason = "it is a folder, not a meshing log";
        return std::nullopt;
    }
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    text << f.rdbuf();
    if (f.bad()) {
        reason = "read error";
        return std::nullopt;
    }
    return text.str();
}

} // namespace

int runLayers(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
              std::ostream &err)
{
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    std::string file, folder = ec ? std::string(".") : cwd.string();
    std::optional<std::string> most;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--most" || arg == "--out") {
            if (i + 1 == args.size()) {
                err << arg
                    << (arg == "--most" ? " needs the most layers per face, for example --most 3\n"
                                        : " needs a folder\n");
                return UsageError;
            }
            if (arg == "--most")
                most = args[++i];
            else
                folder = args[++i];
        } else if (!haveFile && (arg == "-" || (!arg.empty() && arg[0] != '-'))) {
            file = arg;
            haveFile = true;
        } else {
            err << "unexpected argument '" << arg << "'\n";
            return UsageError;
        }
    }
    if (!haveFile) {
        err << "a meshing log file (or - for standard input) is needed\n";
        return UsageError;
    }

    const std::optional<int32_t> typed = most ? mostLayersNumber(*most) : std::nullopt;
    if (most && !typed) {
        err << "--most needs a number of layers up to 2147483647, not " << *most << '\n';
        return UsageError;
    }

    std::string reason;
    const auto text = readAll(file, in, reason);
    if (!text)
        return refuse(err, "Can not open the file '" + file + "': " + reason);

    const LayerAnalysis a = AnalyseLayerLog(*text);
    if (!a.ok())
        return refuse(err, messageForLogSource(
                               a.message, file == "-" ? std::string("the standard input")
                                                      : "the file '" + file + "'"));

    // The answer of the question box: a smaller one would be asked again, which a command
    // line cannot do. A number past 32 bits is not taken as the largest one.
    const int32_t nMostLayers = typed ? *typed : readMostLayers(mostLayersDefault(a.stats));
    if (nMostLayers < a.stats.nBestGuess)
        return refuse(err, kMostLayersTooSmall);

    const LayerReport report = FinishLayerReport(a.cut, a.stats, nMostLayers);
    out << withLfLineEnds(report.finalText);
    out.flush();
    const SaveResult save = SaveLayerReport(report, folder);
    if (!save.saved)
        return refuse(err, save.message);
    return Success;
}

const Command kLayersCommand{
    "layers", "LOGFILE|- [--most N] [--out DIR]",
    [](const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
        return runLayers(args, std::cin, out, err);
    }};

} // namespace korvane::cli
