#pragma once
// Core texts are UTF-8 std::string; the widgets speak QString.
#include <QString>
#include <string>

namespace korvane::ui {

inline QString qs(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ss(const QString &s) { return s.toStdString(); }

} // namespace korvane::ui
