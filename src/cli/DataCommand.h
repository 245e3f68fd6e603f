#pragma once
// korvane-cli data PATH --out DIR [--force]: every data set of an OpenFOAM data file, solver log or
// case (its postProcessing data sets and its solver logs, found as a follow finds them) written as
// it was read, one csv per data set in DIR: "Time", then its columns; a value a row lacks is an
// empty field. Files are named after their data sets (model::dataCsvFileName; a name another data
// set took gets "-2", "-3", ...). A file of that name already in DIR is kept and the command refuses,
// naming it, unless --force; only regular files are ever replaced, each through a temporary file
// renamed over it. Exit status: 0 when every data set was written, 1 for a usage error, 2 when the
// path cannot be read or holds no data set, a file is in the way, or a file could not be written.
#include "cli/CommandLine.h"

namespace korvane::cli {

extern const Command kDataCommand;

} // namespace korvane::cli
