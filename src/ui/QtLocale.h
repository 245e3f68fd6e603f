#pragma once
// Installs the system locale (LC_ALL / LC_NUMERIC / LANG on Linux) as the source of the number
// separators. Qt must be initialised enough for QLocale::system() (a QCoreApplication is not needed).
namespace korvane::ui {
void useSystemLocaleSeparators();
}
