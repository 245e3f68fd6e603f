#pragma once
// Writing a picture or a text the user asked for: through a temporary file beside the target
// that is renamed over it at the end, so that a failure (a full disk, a folder that cannot be
// written) leaves any earlier file of that name as it was.
#include <optional>
#include <string>

class QImage;

namespace korvane::ui {

// nullopt on success, else the reason.
std::optional<std::string> savePng(const QImage &image, const std::string &path);
std::optional<std::string> saveText(const std::string &text, const std::string &path);

} // namespace korvane::ui
