/*
 * Tests the log-scale axis labels. logTickText writes m times ten to the k as a plain decimal for
 * k from -3 to 3 and in exponent form beyond that. logAxisTicks picks labelled ticks between two
 * log10 bounds, within the count given as its third argument. Over two or more decades it labels
 * every decade, or every second or tenth one when there is no room; over less it labels 1, 2 and 5
 * times powers of ten.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plot/LogAxis.h"

using namespace korvane::plot;

namespace {

// Collects only the tick texts, so a whole axis is compared as one vector.
std::vector<std::string> texts(const std::vector<LogAxisTick> &ticks)
{
    std::vector<std::string> t;
    for (const LogAxisTick &tick : ticks)
        t.push_back(tick.text);
    return t;
}

} // namespace

TEST(LogAxis, PowersOfTenReadAsNumbersNearOneAndAsExponentsBeyond)
{
    const struct {
        int m, k;
        const char *text;
    } cases[] = {{1, 0, "1"}, {1, 3, "1000"}, {1, 4, "1e+4"}, {1, -1, "0.1"}, {1, -3, "0.001"},
                 {1, -4, "1e-4"}, {2, -5, "2e-5"}, {5, -2, "0.05"}, {5, 1, "50"}};
    for (const auto &c : cases)
        EXPECT_EQ(logTickText(c.m, c.k), c.text) << c.m << "e" << c.k;
}

TEST(LogAxis, EveryDecadeWhereThereIsRoomThinnedOnMultiplesWhereThereIsNot)
{
    // Residuals from 1e-6 to 1: seven decades.
    EXPECT_EQ(texts(logAxisTicks(-6, 0, 10)),
              (std::vector<std::string>{"1e-6", "1e-5", "1e-4", "0.001", "0.01", "0.1", "1"}));
    // There is room for four of the seven decades, so every second one is kept: -6, -4, -2, 0.
    EXPECT_EQ(texts(logAxisTicks(-6.5, 0.2, 4)), (std::vector<std::string>{"1e-6", "1e-4", "0.01", "1"}));
    // Thirty-one decades with room for four: one label every ten decades.
    EXPECT_EQ(texts(logAxisTicks(-30, 0, 4)), (std::vector<std::string>{"1e-30", "1e-20", "1e-10", "1"}));
    // Every tick on a decade-only axis has its decade flag set.
    for (const LogAxisTick &t : logAxisTicks(-6, 0, 10))
        EXPECT_TRUE(t.decade);
}

TEST(LogAxis, LessThanTwoDecadesAreLabelledAtOneTwoAndFiveTimesThem)
{
    // 0.0045 .. 0.045: one power of ten inside.
    EXPECT_EQ(texts(logAxisTicks(std::log10(0.0045), std::log10(0.045), 10)),
              (std::vector<std::string>{"0.005", "0.01", "0.02"}));
    // None inside: 2e-5 .. 8e-5 still reads.
    EXPECT_EQ(texts(logAxisTicks(std::log10(2e-5), std::log10(8e-5), 10)),
              (std::vector<std::string>{"2e-5", "5e-5"}));
    // Short of room: the 2s go first.
    EXPECT_EQ(texts(logAxisTicks(std::log10(0.0045), std::log10(0.045), 2)),
              (std::vector<std::string>{"0.005", "0.01"}));
    // Bounds given in reverse order (1 above 0) yield no ticks; a NaN bound does the same.
    EXPECT_TRUE(logAxisTicks(1, 0, 5).empty());
    EXPECT_TRUE(logAxisTicks(NAN, 0, 5).empty());
}
