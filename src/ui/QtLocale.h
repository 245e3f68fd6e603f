#pragma once
// Installs the system locale (LC_ALL / LC_NUMERIC / LANG on Linux) as the source of the number
// separators. Qt must be initialised enough for QLocale::system() (a QCoreApplication is not needed).
#include <string>

namespace korvane::ui {
void useSystemLocaleSeparators();

// A file date (days since 1899-12-30, local time) in the user's short date and long time,
// without the time zone.
std::string localDateText(double days);
} // namespace korvane::ui
