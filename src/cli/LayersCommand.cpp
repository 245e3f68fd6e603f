#include "cli/LayersCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "common/NumberRead.h"
#include "common/OpenFile.h"
#include "meshlog/MeshLogAnalysis.h"

namespace korvane::cli {

namespace {

using namespace korvane::meshlog;

int refuse(std::ostream &err, std::string_view message)
{
    err << withLfLineEnds(std::string(message)) << '\n';
    return InputRefused;
}

// The largest meshing log read: snappyHexMesh writes a few MB even for large meshes, and the
// analysis holds the log about twice.
constexpr std::size_t kLongestLog = std::size_t{256} << 20;

std::string tooLongLog()
{
    return "it is larger than " + std::to_string(kLongestLog >> 20) +
           " MB, more than any meshing log; give the end of the log from its layer table on "
           "(for example: tail -c 10M log.snappyHexMesh | korvane-cli layers -)";
}

// Appends `n` bytes to `text`; false when that makes it longer than kLongestLog. Past its first
// block the string is given room for the longest log at once: only the pages written are used, and
// it is never copied to grow (doubling would hold twice the bound when it is refused).
bool appendBounded(std::string &text, const char *bytes, std::size_t n)
{
    const std::size_t size = text.size() + n;
    if (size > kLongestLog)
        return false;
    if (size > text.capacity())
        text.reserve(size <= (std::size_t{1} << 20) ? size : kLongestLog);
    text.append(bytes, n);
    return true;
}

// At most kLongestLog bytes of `in`; nullopt (and the reason) when there are more.
std::optional<std::string> readBounded(std::istream &in, std::string &reason)
{
    std::string text;
    std::vector<char> block(std::size_t{1} << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        if (!appendBounded(text, block.data(), static_cast<std::size_t>(in.gcount()))) {
            reason = tooLongLog();
            return std::nullopt;
        }
    }
    if (in.bad()) {
        reason = "read error";
        return std::nullopt;
    }
    return text;
}

// The log as it is, bytes and line ends untouched; nullopt (and the reason) when unreadable.
// Only a regular file is read: a pipe or a device given by name could block or never end.
std::optional<std::string> readAll(const std::string &file, std::istream &in, std::string &reason)
{
    if (file == "-")
        return readBounded(in, reason);
    std::string why;
    const int fd = openRegularFile(file, why);
    if (fd < 0) {
        reason = why == "it is a folder, not a file" ? "it is a folder, not a meshing log" : why;
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > kLongestLog) {
        reason = tooLongLog();
        return std::nullopt;
    }
    std::string text;
    std::vector<char> block(std::size_t{1} << 20);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0)
            return text;
        if (!appendBounded(text, block.data(), static_cast<std::size_t>(n))) {   // it grew while being read
            reason = tooLongLog();
            return std::nullopt;
        }
    }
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
