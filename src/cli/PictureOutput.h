#pragma once
// What the commands that write pictures share: a windowless Qt application (the offscreen
// platform, whatever the environment says, so that no X server or Wayland is needed and the
// pixels do not depend on the machine's display), the --size argument and the names of the files
// of a folder's data sets. Files are written with ui/SaveFile.h.
#include <string>

#include "ui/SaveFile.h"

namespace korvane::cli {

// Makes the one QApplication of the process on the offscreen platform when there is none yet
// (a test that already has one keeps its own). False when an application exists that cannot
// make widgets.
bool startPictureApplication();

using ui::parsePictureSize;

// OUT.png (or OUT.csv, as `ending` says) with "-<piece>" put before its ending, which is added
// when OUT has another one; OUT itself for no piece.
std::string pathWithPiece(const std::string &out, const std::string &piece, const std::string &ending);

} // namespace korvane::cli
