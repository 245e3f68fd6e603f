/*
 * Converts between the data set's day counts (days since 1899-12-30, the fraction being the time
 * of day) and calendar parts, and reads a file's modification time into the same form. dateParts
 * and daysFromParts both go through the civil-day conversions, which count from 1970-01-01, and
 * shift the origin by kDay0. generalDateText prints what dateParts yields.
 */
#include "common/LocalDate.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace korvane {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian), and back.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    // January and February count as months 13 and 14 of the year before, so the leap day falls at
    // the end of the shifted year.
    y -= m <= 2;
    // The era is a floor division for negative years too: y = -1 gives (-1 - 399) / 400 = -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the shifted year, 0 being March 1: m = 3, d = 1 gives (153 * 0 + 2) / 5 + 0 = 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int &y, int &m, int &d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01, that is -25569; subtracting it moves a day count to the data
// set's origin.
const int64_t kDay0 = daysFromCivil(1899, 12, 30);

} // namespace

DateParts dateParts(double days)
{
    DateParts p;
    // Non-finite or far-out values give the default parts, 1899-12-30 00:00:00.
    if (!std::isfinite(days) || std::fabs(days) > 1e8)
        return p;
    // Rounding the whole value to seconds first lets 0.999999999 days carry into the next day
    // instead of printing a 60th second.
    const auto seconds = static_cast<int64_t>(std::llround(days * 86400.0));
    // Floor division: -0.25 days is -21600 s, giving whole = -1 and rest = 64800, that is
    // 1899-12-29 18:00:00.
    const int64_t whole = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t rest = seconds - whole * 86400;
    civilFromDays(kDay0 + whole, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    return p;
}

double daysFromParts(const DateParts &p)
{
    return static_cast<double>(daysFromCivil(p.year, p.month, p.day) - kDay0) +
           (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

double fileDateDays(const std::string &path)
{
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec)
        return 0;
    const auto sys = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
    std::tm local{};
    // A failed conversion reads 0, the same as an unreadable file.
    if (!localtime_r(&t, &local))
        return 0;
    // Broken-down local time, so the result depends on the time zone in force.
    return daysFromParts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec});
}

std::string generalDateText(double days)
{
    const DateParts p = dateParts(days);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

} // namespace korvane
