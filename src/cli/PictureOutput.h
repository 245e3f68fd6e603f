#pragma once
// What the commands that write pictures share: a windowless Qt application (the offscreen
// platform, whatever the environment says, so that no X server or Wayland is needed and the
// pixels do not depend on the machine's display), the --size argument and names of files made
// from data-set names. Files are written with ui/SaveFile.h.
#include <QSize>
#include <optional>
#include <string>

namespace korvane::cli {

// Makes the one QApplication of the process on the offscreen platform when there is none yet
// (a test that already has one keeps its own). False when an application exists that cannot
// make widgets.
bool startPictureApplication();

// "WxH" in pixels, each from 16 to 20000; nullopt for anything else.
std::optional<QSize> parsePictureSize(const std::string &text);

// A data-set name as a piece of a file name: every character other than ASCII letters, digits,
// '.', '-' and '_' becomes '_', and a leading '.' too ("forceCoeffs/coefficient.dat" ->
// "forceCoeffs_coefficient.dat").
std::string fileSafeName(const std::string &name);

// OUT.png with "-<piece>" put before its ".png" (added when OUT has another ending).
std::string picturePathFor(const std::string &out, const std::string &piece);

} // namespace korvane::cli
