#pragma once
// Real OpenFOAM cases for the tests: copies of Debian's tutorials made and run by
// scripts/openfoam-case.sh, and what the tests read of them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/DataSet.h"
#include "support/ChildProcess.h"

namespace korvane::test {

// scripts/openfoam-case.sh OPTIONS... NAME DIR, run to its end; its output is in DIR.script.log.
// Fails the test (and throws) when the script fails.
void makeCase(const std::string &name, const std::filesystem::path &dir,
              const std::vector<std::string> &options = {});

// The case's solver started through the script (scripts/openfoam-case.sh --run DIR).
std::unique_ptr<ChildProcess> startSolver(const std::filesystem::path &dir);

// korvane-cli ARGS... started beside the test, its output in `out`.
std::unique_ptr<ChildProcess> startCli(const std::vector<std::string> &args, const std::filesystem::path &out);

// Sets a top-level keyword of the case's system/controlDict (startFrom, endTime, ...).
void setControl(const std::filesystem::path &dir, const std::string &key, const std::string &value);

std::string readText(const std::filesystem::path &file);

// A data file of a function object as written: the numbers of each data row (words like
// "smoothSolver" or "walls" left out), with the header lines skipped.
std::vector<std::vector<double>> numericRows(const std::filesystem::path &file);

// Column c (1 = Time) of a read data set, rows 1..nRows.
std::vector<double> column(const model::ReadFile &f, int32_t c);

// The rows of a read data set, each with its values of columns 1..nCols (Time first).
std::vector<std::vector<double>> rowsOf(const model::ReadFile &f);

} // namespace korvane::test
