#pragma once
// korvane-cli yplus FILE.csv [--pois "P1 P2 P3 P4 P5 P6"] [--png OUT.png [--size WxH]]: the
// histogram of a y+ file without a window. It computes what a click on the file in the main
// window computes, writes the same report beside the file and prints every label's caption; with
// --png it also draws the main window's histogram panel into OUT.png, at the panel's size or at
// --size.
// CASE, an OpenFOAM case folder, gives the histogram of its wall faces: y+ from the yPlus field
// of the latest time that has one (or --time T), areas from the mesh, walls or the --patch names;
// the report goes beside the case folder.
#include "cli/CommandLine.h"

namespace korvane::cli {

extern const Command kYPlusCommand;

} // namespace korvane::cli
