#pragma once
// Real solver logs (tests/data/foam/solverlogs, some gzipped) and what the tests make of them.
#include <zlib.h>

#include <cmath>
#include <string>

#include "foam/SolverLogReader.h"

namespace korvane::test {

inline std::string solverLogPath(const std::string &name)
{
    return std::string(KORVANE_TEST_DATA) + "/foam/solverlogs/" + name;
}

// The text of a log, gzipped or not (zlib reads a plain file as it is).
inline std::string solverLogText(const std::string &name)
{
    std::string text;
    gzFile in = gzopen(solverLogPath(name).c_str(), "rb");
    if (!in)
        return text;
    char buffer[1 << 16];
    for (int got; (got = gzread(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    gzclose(in);
    return text;
}

inline foam::SolverLogReader readLogText(const std::string &text)
{
    foam::SolverLogReader reader("(text)");
    reader.readText(text);
    return reader;
}

// The table of a group and region; nullptr when there is none.
inline const foam::LogTable *findTable(const std::vector<foam::LogTable> &tables, const std::string &region,
                                       const std::string &group)
{
    for (const foam::LogTable &t : tables)
        if (t.region == region && t.group == group)
            return &t;
    return nullptr;
}

// The value of a column at a step's time; NaN when the table has no such row or column.
inline double valueAt(const foam::LogTable *t, const std::string &column, double time)
{
    if (!t)
        return std::nan("");
    for (std::size_t c = 0; c < t->columns.size(); ++c)
        if (t->columns[c] == column)
            for (std::size_t r = 0; r < t->times.size(); ++r)
                if (t->times[r] == time)
                    return t->values[c][r];
    return std::nan("");
}

// Two tables hold the same rows: times, columns and values (NaN equal to NaN).
inline bool sameTables(const std::vector<foam::LogTable> &a, const std::vector<foam::LogTable> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].region != b[i].region || a[i].group != b[i].group || a[i].columns != b[i].columns ||
            a[i].times != b[i].times)
            return false;
        for (std::size_t c = 0; c < a[i].values.size(); ++c)
            for (std::size_t r = 0; r < a[i].values[c].size(); ++r) {
                const double x = a[i].values[c][r], y = b[i].values[c][r];
                if (!(x == y || (std::isnan(x) && std::isnan(y))))
                    return false;
            }
    }
    return true;
}

} // namespace korvane::test

namespace korvane::test {

// What a log gives, in one line: its steps, and each table with its rows and columns counted
// ("bottomWater residuals 3x18"), and its events with their step ("End@40").
inline std::string logSummary(const foam::SolverLogReader &r)
{
    std::string s = std::to_string(r.steps()) + " steps;";
    for (const foam::LogTable &t : r.tables())
        s += " " + (t.region.empty() ? "" : t.region + " ") + t.group + " " + std::to_string(t.times.size()) + "x" +
             std::to_string(t.columns.size()) + ";";
    static const char *const kinds[] = {"End", "ParallelEnd", "SimpleConverged", "PimpleNotConverged",
                                        "Warning", "FatalError", "FloatingPoint", "StackTrace", "Restart"};
    for (const foam::LogEvent &e : r.events())
        s += std::string(" ") + kinds[static_cast<int>(e.kind)] + "@" + std::to_string(e.step);
    return s;
}

} // namespace korvane::test
