#pragma once
// What a column's values say about the run, beside its "% stable": where the start-up transient
// ends, the mean of the rest with its 95 % interval, whether that part drifts, whether it
// oscillates and with what period, and one word for it all. One pure function of the values and
// their times; the texts are made from its numbers afterwards.
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace korvane::analysis {

enum class StatState {
    TooShort,     // too few rows to say anything
    Transient,    // no stationary part yet: the mean is still settling
    Stable,       // a stationary part, no drift, no dominant period
    Oscillating,  // a stationary part with a dominant period
    Drifting,     // the kept part has a significant slope
    Diverging,    // a value that is not a number, or a magnitude that grows
};

// What decided the state (the reason's text is made from it and the figures).
enum class StatCause {
    FewRows,      // TooShort: fewer rows than the analysis needs
    FewKeptRows,  // TooShort: fewer rows after the cut than the analysis needs
    NotANumber,   // Diverging: a value that is not a finite number
    Growing,      // Diverging: the magnitude of the last tenth is far above the usual one
    LateCut,      // Transient: the stationary part would begin in the second half of the rows
    Settling,     // Transient: the kept part moves, with a slope that dies away
    Slope,        // Drifting: the slope and the thirds both differ from 0
    Peak,         // Oscillating
    Steady,       // Stable
};

struct StatisticsOptions {
    // The first row of the kept part, chosen by the user: no search for the transient.
    std::optional<std::size_t> from;
    // The reference scale of the column (for a quantity whose mean is zero): the half-width and
    // the drift are judged relative to it instead of to |mean|. Ignored unless finite and > 0.
    std::optional<double> scale;
};

constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

struct ColumnStatistics {
    StatState state = StatState::TooShort;
    StatCause cause = StatCause::FewRows;
    std::size_t rows = 0;          // rows given
    std::size_t badRow = 0;        // Diverging: the first row that is not a finite number, or
                                   // the first row of the tenth where the magnitude grew
    double peakMagnitude = kNoFigure; // Growing: the largest |value| of the last tenth

    // The kept part: rows cutRow .. rows - 1 (the first row at or after the cut's time).
    std::size_t cutRow = 0;
    double cutTime = kNoFigure;
    bool userCut = false;          // the cut is the user's (options.from)
    std::size_t keptRows = 0;
    bool timeWeighted = false;     // the time step varies: the values were resampled evenly in time

    // The mean of the kept part, its standard deviation, the statistical inefficiency g (how many
    // rows one independent sample is worth), n_eff = rows / g and the 95 % half-width of the mean.
    double mean = kNoFigure;
    double stdDev = kNoFigure;
    double inefficiency = kNoFigure;
    double nEff = kNoFigure;
    double halfWidth = kNoFigure;
    double scale = kNoFigure;      // the user's scale, else |mean| (0 when the mean is 0)
    bool userScale = false;

    // Drift: the least-squares slope over the kept part per row, with its 95 % half-width, and
    // the same in % of the scale per 1000 rows; the means of the first and last thirds and the
    // 95 % half-width of their difference.
    double slope = kNoFigure;
    double slopeHalfWidth = kNoFigure;
    double driftPer1000 = kNoFigure;
    double driftHalfWidthPer1000 = kNoFigure;
    double firstThirdMean = kNoFigure;
    double lastThirdMean = kNoFigure;
    double thirdsHalfWidth = kNoFigure;

    // The dominant period when one peak of the spectrum holds a clear share of the power: in the
    // time units of the column, in rows, and its frequency (1 / time unit); the frequency step the
    // estimate resolves and the share of the power (fluctuations about the mean) in the peak.
    double period = kNoFigure;
    double periodRows = kNoFigure;
    double frequency = kNoFigure;
    double frequencyBin = kNoFigure;
    double periodShare = kNoFigure;
};

// The statistics of one column: values[r] at times[r] (times empty, of another length, or not
// increasing: the row numbers serve as times).
ColumnStatistics columnStatistics(std::span<const double> values, std::span<const double> times,
                                  const StatisticsOptions &options = {});

// The least n_eff with which a mean counts as known.
constexpr double kKnownMinNEff = 20;

// The mean is known within ±fraction (0.01 for 1 %) of the scale at 95 %: the kept part is
// stationary (stable or oscillating, no significant drift), n_eff is at least kKnownMinNEff and
// the half-width is at most fraction * scale (a scale of 0 is never met).
bool meanKnownWithin(const ColumnStatistics &stats, double fraction);

// A figure to `digits` significant digits, with a point whatever the locale ("0.3205",
// "1.2e-05"); "-" when it is not a finite number.
std::string figureText(double v, int digits = 4);

// "stable", "oscillating (period 37.02)", "drifting (0.1 %/1000 it)", ...
std::string stateText(const ColumnStatistics &stats);

// "0.32051 ± 0.00042": the mean to the second significant digit of its half-width.
std::string meanIntervalText(const ColumnStatistics &stats);

// Why the state is what it is, in a sentence.
std::string reasonText(const ColumnStatistics &stats);

// The 97.5 % quantile of Student's t with nu degrees of freedom (nu >= 1, not necessarily whole).
double studentT975(double nu);

} // namespace korvane::analysis
