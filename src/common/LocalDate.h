#pragma once
// Local dates and times as the data set keeps them: 64-bit float days since 1899-12-30, the
// fraction being the time of day.
#include <functional>
#include <string>

namespace korvane {

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
DateParts dateParts(double days);           // to the nearest second
double daysFromParts(const DateParts &parts);

// The modification time of a file as local days; 0 when it cannot be had.
double fileDateDays(const std::string &path);

// A date as text. The windows pass the user's general date format (short date, a space, long
// time); generalDateText is the plain "yyyy-mm-dd hh:mm:ss" used without one.
using DateTextFn = std::function<std::string(double days)>;
std::string generalDateText(double days);

} // namespace korvane
