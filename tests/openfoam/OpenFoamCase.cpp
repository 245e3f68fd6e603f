/*
 * Helpers for the OpenFOAM tests: they run scripts/openfoam-case.sh and korvane-cli as child
 * processes with output sent to log files, edit a case's controlDict in place, and turn data files
 * and read data sets into rows of doubles. makeCase waits for the script to finish, while
 * startSolver and startCli return a running process that the caller owns. Data-set indices start
 * at 1, with column 1 being Time.
 */
#include "openfoam/OpenFoamCase.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

namespace fs = std::filesystem;

namespace {

const std::string kScript = KORVANE_SOURCE_DIR "/scripts/openfoam-case.sh";

fs::path logBeside(const fs::path &dir, const std::string &what)
{
    // For dir /tmp/x/igloo and what "script", this gives /tmp/x/igloo.script.log, a sibling of the
    // case directory.
    return dir.parent_path() / (dir.filename().string() + "." + what + ".log");
}

} // namespace

std::string readText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void makeCase(const std::string &name, const fs::path &dir, const std::vector<std::string> &options)
{
    std::vector<std::string> argv{kScript};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(name);
    argv.push_back(dir.string());
    const fs::path log = logBeside(dir, "script");
    ChildProcess script(argv, log, log);
    // The script gets at most 600 seconds; any nonzero code fails the test and throws, so the
    // caller goes no further.
    const int code = script.wait(std::chrono::seconds(600));
    if (code != 0) {
        ADD_FAILURE() << "openfoam-case.sh " << name << " failed (" << code << "):\n" << readText(log);
        throw std::runtime_error("cannot make the case " + name);
    }
}

std::unique_ptr<ChildProcess> startSolver(const fs::path &dir)
{
    const fs::path log = logBeside(dir, "solver");
    return std::make_unique<ChildProcess>(std::vector<std::string>{kScript, "--run", dir.string()}, log, log);
}

std::unique_ptr<ChildProcess> startCli(const std::vector<std::string> &args, const fs::path &out)
{
    std::vector<std::string> argv{KORVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    fs::path err = out;
    // Errors go to the same path with ".err" appended, e.g. out.txt gives out.txt.err.
    err += ".err";
    return std::make_unique<ChildProcess>(argv, out, err);
}

void setControl(const fs::path &dir, const std::string &key, const std::string &value)
{
    const fs::path dict = dir / "system" / "controlDict";
    std::string text = readText(dict);
    // The key must begin the file or a line and be followed by blanks; group 2, the value up to
    // the first ';', is replaced, and only the first match changes.
    const std::regex entry("(^|\n)" + key + "[ \t]+([^;]*);");
    std::smatch m;
    if (!std::regex_search(text, m, entry))
        throw std::runtime_error("no " + key + " in " + dict.string());
    text.replace(static_cast<std::size_t>(m.position(2)), static_cast<std::size_t>(m.length(2)), value);
    std::ofstream(dict, std::ios::binary) << text;
}

std::vector<std::vector<double>> numericRows(const fs::path &file)
{
    std::vector<std::vector<double>> rows;
    std::istringstream in(readText(file));
    for (std::string line; std::getline(in, line);) {
        // Blank and '#' lines are skipped, but a row without any numeric word still adds an empty
        // row.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<double> row;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            double v = 0;
            const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
            // The whole word must parse, so "walls" or "1e-3x" is left out.
            if (ec == std::errc() && end == w.data() + w.size())
                row.push_back(v);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<double> column(const model::ReadFile &f, int32_t c)
{
    std::vector<double> v;
    for (int32_t r = 1; r <= f.nRows; ++r)
        v.push_back(f.RawVal.at(c, r));
    return v;
}

} // namespace korvane::test

namespace korvane::test {

std::vector<std::vector<double>> rowsOf(const model::ReadFile &f)
{
    std::vector<std::vector<double>> rows;
    for (int32_t r = 1; r <= f.nRows; ++r) {
        std::vector<double> row;
        for (int32_t c = 1; c <= f.nCols; ++c)
            row.push_back(f.RawVal.at(c, r));
        rows.push_back(row);
    }
    return rows;
}

} // namespace korvane::test
