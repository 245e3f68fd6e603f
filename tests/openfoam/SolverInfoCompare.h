#pragma once
// A solver log's residuals, as `korvane-cli data` writes them (the data set as read), beside the
// solverInfo.dat that the solverInfo function object wrote in the same run, taken as OpenFOAM wrote
// it (Korvane's own reading of it keeps only the initial residuals): the rows of the same time, the
// columns of the same name ("p_initial", "Ux_iters", ...), every value that both hold compared to
// the digits written (OpenFOAM prints six significant digits in its log).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/DataSet.h"
#include "openfoam/OpenFoamCase.h"
#include "session/CaseFollower.h"

namespace korvane::test {

struct SolverInfoAgreement {
    std::size_t rows = 0;                   // times in both
    std::size_t values = 0;                 // values compared
    std::size_t exact = 0;                  // of those, equal as doubles
    std::set<std::string> columns;          // the columns compared
    std::vector<std::string> differences;   // "t = 0.1 p_initial: log 0.5, solverInfo 0.4"
    std::vector<double> logOnly, infoOnly;  // times of one side only
};

inline std::string sixDigits(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// solverInfo.dat's numbers by column name, per row (words such as solver names and true/false are
// left out), from the last "# Time" header line on.
struct SolverInfoFile {
    std::vector<std::string> names;
    std::map<double, std::map<std::string, double>> rows;
};

inline SolverInfoFile readSolverInfo(const std::filesystem::path &file)
{
    SolverInfoFile f;
    std::istringstream in(readText(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.size() > 1 && tokens[0] == "#" && tokens[1] == "Time") {
            f.names.assign(tokens.begin() + 1, tokens.end());
            continue;
        }
        if (tokens.empty() || tokens[0][0] == '#' || tokens.size() != f.names.size())
            continue;
        auto &row = f.rows[std::strtod(tokens[0].c_str(), nullptr)];
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            char *end = nullptr;
            const double v = std::strtod(tokens[i].c_str(), &end);
            if (*end == '\0')
                row[f.names[i]] = v;
        }
    }
    return f;
}

inline SolverInfoAgreement compareWithSolverInfo(const std::filesystem::path &caseDir, const std::string &logSet,
                                                 const std::filesystem::path &solverInfoDat)
{
    session::CaseFollower follower(caseDir);
    follower.tick();
    const model::ReadFile log = follower.readFileAsRead(logSet);
    const SolverInfoFile info = readSolverInfo(solverInfoDat);
    SolverInfoAgreement a;
    std::set<double> logTimes;
    for (int32_t r = 1; r <= log.nRows; ++r) {
        const double t = log.RawVal.at(1, r);
        logTimes.insert(t);
        const auto row = info.rows.find(t);
        if (row == info.rows.end()) {
            a.logOnly.push_back(t);
            continue;
        }
        ++a.rows;
        for (int32_t c = 2; c <= log.nCols; ++c) {
            const std::string &name = log.ColTitle[static_cast<std::size_t>(c)][0];
            const auto value = row->second.find(name);
            if (value == row->second.end())
                continue;
            const double mine = log.RawVal.at(c, r), theirs = value->second;
            if (std::isnan(mine))
                continue;
            a.columns.insert(name);
            ++a.values;
            if (mine == theirs)
                ++a.exact;
            else if (sixDigits(mine) != sixDigits(theirs))
                a.differences.push_back("t = " + sixDigits(t) + " " + name + ": log " + sixDigits(mine) +
                                        ", solverInfo " + sixDigits(theirs));
        }
    }
    for (const auto &[t, values] : info.rows)
        if (logTimes.count(t) == 0)
            a.infoOnly.push_back(t);
    return a;
}

} // namespace korvane::test
