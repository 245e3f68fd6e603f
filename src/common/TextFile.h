#pragma once
// Whole-file text reading and writing. Files we read may end their lines with CR LF, LF or a
// lone CR; files we write use CR LF (the caller puts them into the text).
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The lines of a file without their line ends; nullopt (and the reason) when it cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::string &path,
                                                      std::string *reason = nullptr);

// Writes the text (any bytes) as it is, creating or replacing the file: the text is written to a temporary
// file beside it, flushed to the disk and renamed over it, so that on any failure (a full
// disk, no permission) the old file stays as it was and no temporary file is left. The reason
// when it fails.
std::optional<std::string> writeTextFile(const std::string &path, const std::string &text);

} // namespace korvane
