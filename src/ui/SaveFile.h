#pragma once
// Writing a picture or a text the user asked for: through a temporary file beside the target
// that is renamed over it at the end, so that a failure (a full disk, a folder that cannot be
// written) leaves any earlier file of that name as it was.
#include <QSize>
#include <optional>
#include <string>

class QImage;

namespace korvane::ui {

// nullopt on success, else the reason.
std::optional<std::string> savePng(const QImage &image, const std::string &path);
std::optional<std::string> saveText(const std::string &text, const std::string &path);

// A picture size as typed: "WxH" in pixels (an "X" will do), each from 16 to 20000 and at most
// 40 million pixels in all; nullopt for anything else.
std::optional<QSize> parsePictureSize(const std::string &text);

} // namespace korvane::ui
