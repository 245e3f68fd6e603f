#pragma once
// korvane-cli layers LOGFILE|- [--most N] [--out DIR]: the mesh layer analysis of a meshing log
// read from a file or standard input instead of the clipboard. --most answers the most-layers
// question (the best guess when absent); the analysis is saved as <identifier>.txt in DIR (the
// current folder when absent) and the text the mesh-log box would show is printed.
#include <istream>

#include "cli/CommandLine.h"

namespace korvane::cli {

extern const Command kLayersCommand;

// The command with its standard input given, for the dispatcher and for tests.
int runLayers(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
              std::ostream &err);

} // namespace korvane::cli
