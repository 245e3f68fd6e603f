#pragma once
// korvane-cli stability FILE.csv [--ma N] [--window L] [--ranges "r0 r1 r2 r3 r4"]: the results
// text of a monitored csv file without a window. The file is read as the folder watch reads it
// (and left where it is), the parameters are checked as APPLY checks the boxes, and the header
// and results table are printed. Defaults: 50, 500 and 1, 1.8, 3.2, 5.7, 10 in the user's locale.
#include "cli/CommandLine.h"

namespace korvane::cli {

extern const Command kStabilityCommand;

} // namespace korvane::cli
